// The web backend. It keeps no state of its own: the key queue, the timers,
// the sound and the log are the page's.
#include "backends/web/web_backend.h"

#include <cstdio>
#include <cstring>

#include "backends/web/web_page.h"
#include "platform/event_line.h"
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
        std::snprintf(cause, static_cast<size_t>(causeSize),
                      "no display: the page cannot draw on its canvas");
    }
    return false;
}

void WebBackend::Present() {
    static uint8_t rgba[ScreenHeight * ScreenWidth * 4];
    ScreenRgba(rgba);
    TorvelPageShow(rgba);
}

uint8_t WebBackend::NextKeyCode() {
    const auto code = static_cast<uint8_t>(TorvelPageNextKey());
    ReportNumber("key", code);
    return code;
}

void WebBackend::StartTone(int hz) {
    ReportNumber("sound", hz);
    TorvelPageTone(hz);
}

void WebBackend::StopTone() {
    TorvelPageReport("nosound");
    TorvelPageQuiet();
}

void WebBackend::Wait(int ms) {
    ReportNumber("delay", ms);
    TorvelPageWait(ms);
}

// The page goes on showing the screen under its notice: as the program left
// it, not as it was at the last key read.
void WebBackend::EndProgram(int code) {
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
