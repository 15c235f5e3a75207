// Graphics: the one graphics state, the start of the display, the settings,
// and the rectangular operations. Lines are in raster_line.cpp, circles and
// ellipses in ellipse.cpp, the flood fill in flood_fill.cpp and the text in
// stroked_font.cpp.
#include "platform/graphics.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/raster.h"

namespace {
GraphicsState State;
}

GraphicsState& MutableGraphics() {
    return State;
}
const GraphicsState& Graphics() {
    return State;
}

void ResetGraphics() {
    std::memset(&State, 0, sizeof State);
}

void RestoreGraphics(const GraphicsState& saved) {
    if (&saved != &State) std::memcpy(&State, &saved, sizeof State);
}

namespace {

// WriteError writes `text` to the standard error, straight to the file: the
// C library's buffered streams would be carried by the page for this alone.
void WriteError(const char* text) {
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

// NoGraphics ends the program for an operation called without a display:
// rare, so kept out of the operations' own code.
[[gnu::cold, gnu::noinline]] void NoGraphics() {
    const char* cause = State.FailureCause[0] != '\0' ? State.FailureCause
                        : State.InitAttempted         ? "the display could not be started"
                                                      : "InitGraph was not called";
    WriteError("BGI Error: Graphics not initialized (use InitGraph)\n");
    WriteError(cause);
    WriteError("\n");
    CurrentBackend().EndProgram(1);
}

}  // namespace

// RequireGraphics: a failed or missing start is reported by the first
// operation called afterwards, not by InitGraph itself.
void RequireGraphics() {
    if (!State.Initialised) NoGraphics();
}

// InitGraph: on success the screen is cleared and every setting takes its
// default; a display already open is not opened a second time.
void InitGraph(int* /*driver*/, int* /*mode*/, const char* /*path*/) {
    State.InitAttempted = true;
    if (!State.Initialised) {
        char cause[sizeof State.FailureCause] = {};
        if (!CurrentBackend().OpenDisplay(cause, static_cast<int>(sizeof cause))) {
            cause[sizeof cause - 1] = '\0';
            std::memcpy(State.FailureCause, cause, sizeof cause);
            return;
        }
    }
    std::memset(State.Pixels, 0, sizeof State.Pixels);
    State.BackgroundColour = Black;
    State.DrawColour = White;
    State.FillPattern = SolidFill;
    State.FillColour = White;
    State.TextFont = 0;
    State.TextDirection = HorizDir;
    State.TextSize = 1;
    State.FailureCause[0] = '\0';
    State.Initialised = true;
}

void SetBkColor(int colour) {
    RequireGraphics();
    State.BackgroundColour = colour & 15;
}

void ClearDevice() {
    RequireGraphics();
    std::memset(State.Pixels, 0, sizeof State.Pixels);
}

void SetColor(int colour) {
    RequireGraphics();
    State.DrawColour = colour & 15;
}

void SetFillStyle(int pattern, int colour) {
    RequireGraphics();
    State.FillPattern = pattern;
    State.FillColour = colour & 15;
}

// SetTextStyle: every font number draws the triplex strokes; sizes below 1
// count as 1 and above 10 as 10.
void SetTextStyle(int font, int direction, int size) {
    RequireGraphics();
    State.TextFont = font;
    State.TextDirection = direction;
    State.TextSize = std::clamp(size, 1, 10);
}

// Bar fills (x1, y1)-(x2, y2), corners in any order and edges included, in
// the fill settings, with no outline. Bar and Rectangle, called from a great
// many places of the game, stay one function each (noinline): a copy of each
// at every call would make the page's program much larger for no speed.
[[gnu::noinline]] void Bar(int x1, int y1, int x2, int y2) {
    RequireGraphics();
    int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), ScreenWidth - 1);
    int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), ScreenHeight - 1);
    if (left > right || top > bottom) return;
    uint8_t value = FillValue();
    for (int y = top; y <= bottom; ++y)
        std::memset(&State.Pixels[y][left], value, static_cast<size_t>(right - left + 1));
}

// Rectangle: the four sides of (x1, y1)-(x2, y2), corners in any order.
[[gnu::noinline]] void Rectangle(int x1, int y1, int x2, int y2) {
    RequireGraphics();
    uint8_t value = InkValue();
    RasterLine(x1, y1, x2, y1, value);
    RasterLine(x1, y2, x2, y2, value);
    RasterLine(x1, y1, x1, y2, value);
    RasterLine(x2, y1, x2, y2, value);
}

void Line(int x1, int y1, int x2, int y2) {
    RequireGraphics();
    RasterLine(x1, y1, x2, y2, InkValue());
}

int GetPixel(int x, int y) {
    RequireGraphics();
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return 0;
    return State.Pixels[y][x];
}
