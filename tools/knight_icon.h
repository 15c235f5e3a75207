// The knight of the program's icons, drawn by the game's own code: the White
// knight on its start square g1, as start-up draws it, cut to the 32 x 32
// pixels around the glyph (which spans x 8..32 and y 10..35 of its 40 x 40
// square). The desktop's icon and the page's icons are this cut, scaled up.
#pragma once

#include "backends/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "state/position.h"

constexpr int KnightCut = 32;
constexpr int KnightSquareX = 7, KnightSquareY = 1;  // g1
constexpr int KnightCutLeft = 4, KnightCutTop = 6;   // inside the square

// DrawKnight draws the board and the knight on a headless screen.
inline void DrawKnight() {
    static HeadlessBackend backend;
    UseBackend(&backend);
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    DrawBoard();
    DrawPiece(KnightSquareX, KnightSquareY, Knight, WhiteGlyph);
}

// KnightColour is the colour shown at (x, y) of the cut, 0 <= x, y < KnightCut.
inline Rgb KnightColour(int x, int y) {
    const GraphicsState& screen = Graphics();
    const int top = SquareTop(KnightSquareY) + KnightCutTop;
    const int left = SquareLeft(KnightSquareX) + KnightCutLeft;
    return ShownColour(screen.Pixels[top + y][left + x], screen.BackgroundColour);
}
