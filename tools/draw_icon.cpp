// draw_icon: the program's icon, drawn by the game's own code: the White
// knight on its start square g1, as start-up draws it, cut to the 32 x 32
// pixels around the glyph and scaled up 4 times into a 128 x 128 PNG.
#include <cstdint>
#include <cstdio>
#include <string>

#include "backends/headless/headless_backend.h"
#include "files/png_writer.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "state/position.h"

namespace {

constexpr int Cut = 32, Scale = 4, Size = Cut * Scale;
constexpr int SquareX = 7, SquareY = 1;  // g1
// The cut's top-left corner inside the square: the knight's glyph spans
// x 8..32 and y 10..35 of its 40 x 40 square.
constexpr int CutLeft = 4, CutTop = 6;

// DrawKnight draws the board and the knight on the headless screen.
void DrawKnight() {
    static HeadlessBackend backend;
    UseBackend(&backend);
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    DrawBoard();
    DrawPiece(SquareX, SquareY, Knight, WhiteGlyph);
}

// IconRow gives row `y` of the icon as RGB.
void IconRow(int y, uint8_t* row, void*) {
    const GraphicsState& screen = Graphics();
    const int top = SquareTop(SquareY) + CutTop, left = SquareLeft(SquareX) + CutLeft;
    for (int x = 0; x < Size; ++x) {
        const Rgb c =
            ShownColour(screen.Pixels[top + y / Scale][left + x / Scale], screen.BackgroundColour);
        row[3 * x] = c.R;
        row[3 * x + 1] = c.G;
        row[3 * x + 2] = c.B;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs("usage: draw_icon OUTPUT.png\n", stderr);
        return 2;
    }
    DrawKnight();
    std::string error;
    if (!WriteRgbPng(argv[1], Size, Size, IconRow, nullptr, error)) {
        std::fprintf(stderr, "draw_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
