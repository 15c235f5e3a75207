// Backend: the machine under the platform operations. The SDL window and the
// headless runner each implement it; the game's code cannot tell which is in use.
#pragma once

#include <cstdint>

// PlayerInput: one thing the player did, as the backend reports it. A click
// is a pixel of the 640 x 480 screen (the window's scaling and border already
// undone); what it stands for is the game's to decide.
struct PlayerInput {
    enum class Kind : uint8_t { Key, Click, NewGame };
    Kind What = Kind::Key;
    uint8_t Code = 0;      // Key: the key code
    int16_t X = 0, Y = 0;  // Click: the screen pixel

    static constexpr PlayerInput Key(uint8_t code) { return {Kind::Key, code, 0, 0}; }
    static constexpr PlayerInput Click(int x, int y) {
        return {Kind::Click, 0, static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
    static constexpr PlayerInput NewGame() { return {Kind::NewGame, 0, 0, 0}; }
    bool operator==(const PlayerInput&) const = default;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Start the display; on failure leave a one-line cause in `cause`. Called
    // again for each new game: a display already open stays as it is.
    virtual bool OpenDisplay(char* cause, int causeSize) = 0;

    // Show the framebuffer (Graphics().Pixels). Called whenever the program
    // is about to wait, so what it drew is on screen while it waits.
    virtual void Present() = 0;

    // Wait for the next key code (0..255). An arrow key arrives as two
    // calls: 0, then its scan code.
    virtual uint8_t NextKeyCode() = 0;

    // Wait for the next key, click or request for a new game, in the order
    // the player made them. A backend without a pointer or a new-game key
    // need not override it: it reports keys alone.
    virtual PlayerInput NextInput() { return PlayerInput::Key(NextKeyCode()); }

    // Told of each key code the game reads that a click stood for, as it
    // reads it (the keys of NextKeyCode and NextInput the backend knows).
    virtual void ClickKeyRead(uint8_t /*code*/) {}

    virtual void StartTone(int hz) = 0;
    virtual void StopTone() = 0;
    virtual void Wait(int ms) = 0;

    // End the program with this exit code. Never returns.
    [[noreturn]] virtual void EndProgram(int code) = 0;

    // Told of every text drawn, with the colour and size in force.
    virtual void TextDrawn(int /*x*/, int /*y*/, int /*colour*/, int /*size*/,
                           const char* /*text*/) {}

    // Notices about the game, shown outside its screen (the window's title).
    // The standing notice stays until the next one ("": none); a brief
    // notice shows over it for `ms` milliseconds ("": the brief one goes).
    virtual void ShowNotice(const char* /*text*/) {}
    virtual void FlashNotice(const char* /*text*/, int /*ms*/) {}
};

// The backend all platform operations go to. Must be set before InitGraph.
void UseBackend(Backend* backend);
Backend& CurrentBackend();
