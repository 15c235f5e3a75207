// The web backend. It keeps no state of its own: the input queue, the timers,
// the sound, the log, the notices and the kept game are the page's.
#include "backends/web/web_backend.h"

#include <cstdio>
#include <cstring>

#include "backends/web/web_page.h"
#include "platform/graphics.h"
#include "platform/palette.h"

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

PlayerInput WebBackend::NextInput() {
    const int value = TorvelPageNextInput();
    if (value == TorvelPageNewGame) return PlayerInput::NewGame();
    if (value >= TorvelPageClick && value < TorvelPageClick + ScreenWidth * ScreenHeight) {
        const int pixel = value - TorvelPageClick;
        return PlayerInput::Click(pixel % ScreenWidth, pixel / ScreenWidth);
    }
    return PlayerInput::Key(static_cast<uint8_t>(value));
}

void WebBackend::StartTone(int hz) {
    TorvelPageTone(hz);
}

void WebBackend::StopTone() {
    TorvelPageQuiet();
}

void WebBackend::Wait(int ms) {
    TorvelPageWait(ms);
}

// The page goes on showing the screen under its notice: as the program left
// it, not as it was at the last key read.
void WebBackend::EndProgram(int code) {
    Present();
    TorvelPageEnd(code);
    for (;;) TorvelPageSuspend();
}

void PageEventSink::Event(const char* line) {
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
