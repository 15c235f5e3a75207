// The headless screen the benchmarks and the turn timer draw on: the
// start-up picture, and the pieces a turn starts from.
#pragma once

#include "backends/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "state/position.h"

// StartScreen resets the program-wide state and the graphics and draws the
// start-up picture (title, panel, board) on a headless backend with no event
// sink, as the game does before its first key.
inline void StartScreen() {
    static HeadlessBackend backend;
    ResetProgramState();
    ResetGraphics();
    UseBackend(&backend);
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    DrawTitleAndPanel();
    DrawBoard();
}

// DrawGamePieces draws every live piece of GamePieces but one White slot
// (0 for none): the piece a turn starts by drawing.
inline void DrawGamePieces(int exceptWhiteSlot) {
    for (int side = WhiteSide; side <= BlackSide; ++side)
        for (int slot = 1; slot <= 16; ++slot) {
            const PieceRecord& p = GamePieces[side][slot];
            if (side == WhiteSide && slot == exceptWhiteSlot) continue;
            DrawPiece(p.X, p.Y, p.Kind, static_cast<int16_t>(side));
        }
}
