// The engine's rebuild of a Board from SearchPieces, written for speed: the
// search and the evaluation rebuild a Board thousands of times a turn, and
// BuildSearchBoard, out of line in the state's library, costs a call and its
// loops each time.
#pragma once

#include <cstddef>

#include "state/position.h"

// BuildSearchBoardNoting builds into `grid` the Board that BuildSearchBoard
// builds, with a look at every piece it marks: every square 0, then for slot
// 1..16 and, within a slot, White then Black, each piece whose Kind is above
// 0 writes its code, and `visit(side, record, cell)` is called for it with
// the index in grid.Cells of its square. The border is never written, only
// the 64 squares are cleared, and the loops are unrolled. Tests hold it to
// BuildSearchBoard's Board.
template <typename Visit>
[[gnu::always_inline]] inline void BuildSearchBoardNoting(BoardGrid& grid, Visit visit) {
#pragma GCC unroll 8
    for (int x = 1; x <= 8; ++x)
#pragma GCC unroll 8
        for (int y = 1; y <= 8; ++y) grid[x][y] = 0;
#pragma GCC unroll 16
    for (int i = 1; i <= 16; ++i) {
        const PieceRecord& white = SearchPieces[WhiteSide][i];
        const std::ptrdiff_t whiteCell = BoardIndex(white.X, white.Y);
        if (white.Kind > 0) {
            grid.Cells[whiteCell] = white.Kind;
            visit(WhiteSide, white, whiteCell);
        }
        const PieceRecord& black = SearchPieces[BlackSide][i];
        const std::ptrdiff_t blackCell = BoardIndex(black.X, black.Y);
        if (black.Kind > 0) {
            grid.Cells[blackCell] = static_cast<BoardCode>(black.Kind + 10);
            visit(BlackSide, black, blackCell);
        }
    }
}

// BuildSearchBoardInto builds BuildSearchBoard's Board into `grid`.
[[gnu::always_inline]] inline void BuildSearchBoardInto(BoardGrid& grid) {
    BuildSearchBoardNoting(grid, [](int, const PieceRecord&, std::ptrdiff_t) {});
}
