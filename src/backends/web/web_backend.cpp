// The web backend. Its one state is the picture last given to the page (so
// that a present converts only the rows changed since); the input queue, the
// timers, the sound, the log, the notices and the kept game are the page's.
#include "backends/web/web_backend.h"

#include <cstdint>
#include <cstring>

#include "backends/web/web_page.h"
#include "platform/format_text.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace {

// ShownColours gives the 16 colour values' shown colours as R, G, B and an
// opaque alpha.
void ShownColours(uint8_t (&colours)[16][4]) {
    const GraphicsState& screen = Graphics();
    for (int v = 0; v < 16; ++v) {
        const Rgb c = ShownColour(v, screen.BackgroundColour);
        colours[v][0] = c.R;
        colours[v][1] = c.G;
        colours[v][2] = c.B;
        colours[v][3] = 255;
    }
}

// SameRow: two rows of the screen hold the same pixels. Compared eight at a
// time: the page asks at every wait, of every row, and the C library's
// memcmp goes a byte at a time.
bool SameRow(const uint8_t* a, const uint8_t* b) {
    static_assert(ScreenWidth % 8 == 0);
    for (int x = 0; x < ScreenWidth; x += 8) {
        uint64_t left, right;
        std::memcpy(&left, a + x, 8);
        std::memcpy(&right, b + x, 8);
        if (left != right) return false;
    }
    return true;
}

void RowRgba(const uint8_t* pixels, const uint8_t (&colours)[16][4], uint8_t* rgba) {
    for (int x = 0; x < ScreenWidth; ++x, rgba += 4) std::memcpy(rgba, colours[pixels[x] & 15], 4);
}

}  // namespace

ShownRows UpdateShownPicture(ShownPicture& shown) {
    const GraphicsState& screen = Graphics();
    uint8_t colours[16][4];
    ShownColours(colours);
    const bool all = !shown.Whole || std::memcmp(colours, shown.Colours, sizeof colours) != 0;
    ShownRows rows{ScreenHeight, 0};
    for (int y = 0; y < ScreenHeight; ++y) {
        if (!all && SameRow(screen.Pixels[y], shown.Pixels[y])) continue;
        std::memcpy(shown.Pixels[y], screen.Pixels[y], ScreenWidth);
        RowRgba(screen.Pixels[y], colours, shown.Rgba + y * ScreenWidth * 4);
        if (y < rows.First) rows.First = y;
        rows.Count = y + 1 - rows.First;
    }
    std::memcpy(shown.Colours, colours, sizeof colours);
    shown.Whole = true;
    if (rows.Count == 0) rows.First = 0;
    return rows;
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
    // The picture the page was given last: only the rows changed since are
    // converted, and the page puts only those on its canvas.
    const ShownRows rows = UpdateShownPicture(*shown_);
    TorvelPageShow(shown_->Rgba, rows.First, rows.Count);
}

PlayerInput WebBackend::NextInput() {
    const int value = TorvelPageNextInput();
    if (value == TorvelPageNewGame) return PlayerInput::NewGame();
    if (value == TorvelPageTakeBack) return PlayerInput::TakeBack();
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

void WebBackend::Refused() {
    TorvelPageRefused();
}

namespace {

int GameText(int (*read)(char*, int), std::string& text, int limit) {
    text.assign(static_cast<size_t>(limit) + 1, '\0');  // room for the end the page writes
    const int length = read(text.data(), limit + 1);
    text.resize(length > 0 && length <= limit ? static_cast<size_t>(length) : 0);
    return length;
}

}  // namespace

int WebBackend::KeptGame(std::string& text, int limit) {
    return GameText(TorvelPageKeptGame, text, limit);
}

int WebBackend::OpenedGame(std::string& text, int limit) {
    return GameText(TorvelPageOpenedGame, text, limit);
}

WebBackend::Kept WebBackend::Keep(const std::string& text, GameStanding standing, bool retire) {
    const int kept = TorvelPageKeep(text.c_str(), standing.Moves, standing.Kings, retire ? 1 : 0);
    return kept > 0 ? Kept::Yes : kept < 0 ? Kept::Full : Kept::Refused;
}

bool WebBackend::StartsAfresh() {
    return TorvelPageAfresh() != 0;
}

bool WebBackend::KeepsAGame() {
    char none[1];
    return TorvelPageKeptGame(none, 0) > 0;  // its length only: nothing fits
}

void WebBackend::ReturnToKeptGame() {
    TorvelPageReturnToKept();
    for (;;) TorvelPageSuspend();
}

void WebBackend::SaveGame(const std::string& text) {
    TorvelPageSaveGame(text.c_str());
}
