// WebBackend: the backend of the page. The screen goes to the page's canvas
// in the palette's exact colours, keys come from the page's queue, tones from
// its oscillator, waits are its timers; every event is also reported to the
// page as a line of the runner's event log. The page keeps the lines only
// when asked to, and the program cannot tell the difference.
#pragma once

#include <cstdint>

#include "platform/backend.h"

class WebBackend : public Backend {
  public:
    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override;
    uint8_t NextKeyCode() override;
    void StartTone(int hz) override;
    void StopTone() override;
    void Wait(int ms) override;
    [[noreturn]] void EndProgram(int code) override;
    void TextDrawn(int x, int y, int colour, int size, const char* text) override;
};

// ScreenRgba fills `rgba` (640 x 480 x 4 bytes) with the framebuffer as the
// page shows it: each pixel's shown colour as R, G, B and an opaque alpha.
void ScreenRgba(uint8_t* rgba);
