// The web backend. It keeps no state of its own but whether it is quiet: the
// input queue, the timers, the sound, the log, the notices and the kept game
// are the page's.
#include "backends/web/web_backend.h"

#include <cstring>

#include "backends/web/web_page.h"
#include "platform/event_line.h"
#include "platform/format_text.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace {

constexpr size_t LineSize = 512;  // a text of 25 characters needs about 80

void ReportNumber(const char* event, int value) {
    char line[32];
    FormatNumberEvent(line, sizeof line, event, value);
    TorvelPageReport(line);
}

}  // namespace

void ScreenRgba(uint8_t* rgba) {
    const GraphicsState& screen = Graphics();
    uint8_t colours[16][4];
    for (int v = 0; v < 16; ++v) {
        const Rgb c = ShownColour(v, screen.BackgroundColour);
        colours[v][0] = c.R;
        colours[v][1] = c.G;
        colours[v][2] = c.B;
        colours[v][3] = 255;
    }
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x, rgba += 4) {
            std::memcpy(rgba, colours[screen.Pixels[y][x] & 15], 4);
        }
    }
}

bool WebBackend::OpenDisplay(char* cause, int causeSize) {
    if (TorvelPageOpen() != 0) return true;
    if (causeSize > 0) {
        FormatText(cause, static_cast<size_t>(causeSize),
                   "no display: the page cannot draw on its canvas");
    }
    return false;
}

void WebBackend::Present() {
    if (quiet_) return;
    static uint8_t rgba[ScreenHeight * ScreenWidth * 4];
    ScreenRgba(rgba);
    TorvelPageShow(rgba);
}

// NextKeyCode passes over the clicks and new games: a reader of keys alone
// never sees them.
uint8_t WebBackend::NextKeyCode() {
    for (;;) {
        const PlayerInput input = NextInput();
        if (input.What == PlayerInput::Kind::Key) return input.Code;
    }
}

PlayerInput WebBackend::NextInput() {
    const int value = TorvelPageNextInput();
    PlayerInput input;
    if (value == TorvelPageNewGame) {
        input = PlayerInput::NewGame();
    } else if (value >= TorvelPageClick && value < TorvelPageClick + ScreenWidth * ScreenHeight) {
        const int pixel = value - TorvelPageClick;
        input = PlayerInput::Click(pixel % ScreenWidth, pixel / ScreenWidth);
    } else {
        input = PlayerInput::Key(static_cast<uint8_t>(value));
    }
    ReportInput(input);
    return input;
}

void WebBackend::ReportInput(const PlayerInput& input) {
    char line[32];
    FormatInputEvent(line, sizeof line, input);
    TorvelPageReport(line);
}

void WebBackend::ClickKeyRead(uint8_t code) {
    ReportNumber("key", code);
}

void WebBackend::StartTone(int hz) {
    ReportNumber("sound", hz);
    if (!quiet_) TorvelPageTone(hz);
}

void WebBackend::StopTone() {
    TorvelPageReport("nosound");
    if (!quiet_) TorvelPageQuiet();
}

void WebBackend::Wait(int ms) {
    ReportNumber("delay", ms);
    if (!quiet_) TorvelPageWait(ms);
}

// The page goes on showing the screen under its notice: as the program left
// it, not as it was at the last key read.
void WebBackend::EndProgram(int code) {
    quiet_ = false;
    Present();
    ReportNumber("exit", code);
    TorvelPageEnd(code);
    for (;;) TorvelPageSuspend();
}

void WebBackend::TextDrawn(int x, int y, int colour, int size, const char* text) {
    char line[LineSize];
    FormatTextEvent(line, sizeof line, x, y, colour, size, text);
    TorvelPageReport(line);
}

void WebBackend::ShowNotice(const char* text) {
    TorvelPageNotice(text);
}

void WebBackend::FlashNotice(const char* text, int ms) {
    TorvelPageFlash(text, ms);
}

void WebBackend::Say(const char* text) {
    TorvelPageSay(text);
}

int WebBackend::KeptGame(std::string& text, int limit) {
    text.assign(static_cast<size_t>(limit) + 1, '\0');  // room for the end the page writes
    const int length = TorvelPageKeptGame(text.data(), limit + 1);
    text.resize(length > 0 && length <= limit ? static_cast<size_t>(length) : 0);
    return length;
}

bool WebBackend::Keep(const std::string& text) {
    return TorvelPageKeep(text.c_str()) != 0;
}
