// Backend: the machine under the platform operations. The SDL window and the
// headless runner each implement it; the game's code cannot tell which is in use.
#pragma once

#include <cstdint>

class Backend {
  public:
    virtual ~Backend() = default;

    // Start the display; on failure leave a one-line cause in `cause`.
    virtual bool OpenDisplay(char* cause, int causeSize) = 0;

    // Show the framebuffer (Graphics().Pixels). Called whenever the program
    // is about to wait, so what it drew is on screen while it waits.
    virtual void Present() = 0;

    // Wait for the next key code (0..255). An arrow key arrives as two
    // calls: 0, then its scan code.
    virtual uint8_t NextKeyCode() = 0;

    virtual void StartTone(int hz) = 0;
    virtual void StopTone() = 0;
    virtual void Wait(int ms) = 0;

    // End the program with this exit code. Never returns.
    [[noreturn]] virtual void EndProgram(int code) = 0;

    // Told of every text drawn, with the colour and size in force.
    virtual void TextDrawn(int /*x*/, int /*y*/, int /*colour*/, int /*size*/,
                           const char* /*text*/) {}
};

// The backend all platform operations go to. Must be set before InitGraph.
void UseBackend(Backend* backend);
Backend& CurrentBackend();
