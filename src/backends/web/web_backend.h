// WebBackend: the backend of the page. The screen goes to the page's canvas
// in the palette's exact colours, keys, clicks and requests for a new game
// come from the page's queue, tones from its oscillator, waits are its
// timers; every event is also reported to the page as a line of the runner's
// event log. The page keeps the lines only when asked to, and the program
// cannot tell the difference. The page also shows the notices under its
// screen, says lines for a screen reader and keeps a game in the browser.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"

class WebBackend : public Backend {
  public:
    bool OpenDisplay(char* cause, int causeSize) override;
    void Present() override;
    uint8_t NextKeyCode() override;
    PlayerInput NextInput() override;
    void ClickKeyRead(uint8_t code) override;
    void StartTone(int hz) override;
    void StopTone() override;
    void Wait(int ms) override;
    [[noreturn]] void EndProgram(int code) override;
    void TextDrawn(int x, int y, int colour, int size, const char* text) override;
    void ShowNotice(const char* text) override;
    void FlashNotice(const char* text, int ms) override;

    // While quiet, the screen, the tones and the waits are reported but not
    // shown, sounded or waited for: a game replayed to where it was takes no
    // time and makes no sound.
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    // ReportInput reports an input the program read from elsewhere (a
    // replay) as the page's own inputs are reported.
    void ReportInput(const PlayerInput& input);

    // Say gives a screen reader a line to say.
    void Say(const char* text);
    // KeptGame gives the length in bytes of the game kept in the browser (0
    // when none), and its text in `text` when it is at most `limit` bytes.
    int KeptGame(std::string& text, int limit);
    // Keep keeps `text` as the game in the browser ("": none); false when
    // the browser refused.
    bool Keep(const std::string& text);

  private:
    bool quiet_ = false;
};

// ScreenRgba fills `rgba` (640 x 480 x 4 bytes) with the framebuffer as the
// page shows it: each pixel's shown colour as R, G, B and an opaque alpha.
void ScreenRgba(uint8_t* rgba);

// The picture as the page was last given it, as colour values and as RGBA,
// and the colours it was converted in; Whole once all of it was given.
struct ShownPicture {
    uint8_t Pixels[ScreenHeight][ScreenWidth];
    uint8_t Rgba[ScreenHeight * ScreenWidth * 4];
    uint8_t Colours[16][4];
    bool Whole;
};
// The rows of a picture that changed: Count rows from First (0: none).
struct ShownRows {
    int First;
    int Count;
};
// UpdateShownPicture brings `shown` up to the framebuffer, converting only
// the rows that differ from it (all of them when the colours changed or it
// was never whole), and gives those rows.
ShownRows UpdateShownPicture(ShownPicture& shown);
