// The search's copies of whole piece tables and of Boards, written for speed:
// the search takes and restores whole tables thousands of times a turn.
#pragma once

#include <cstring>

#include "state/position.h"

// CopyTable copies a whole table, as `to = from` does, in two parts of at
// most 256 bytes, which the compiler copies with a few plain moves: as one
// 324-byte block the copy becomes a string instruction that is slow to start.
inline void CopyTable(PieceTable& to, const PieceTable& from) {
    std::memcpy(to.Records[0], from.Records[0], sizeof to.Records[0]);
    std::memcpy(to.Records[1], from.Records[1], 2 * sizeof to.Records[1]);
}

// CopySquares copies the 64 squares of one grid into another; the border,
// which never changes, is left alone, so the copy is eight short moves.
inline void CopySquares(BoardGrid& to, const BoardGrid& from) {
#pragma GCC unroll 8
    for (int x = 1; x <= 8; ++x)
#pragma GCC unroll 8
        for (int y = 1; y <= 8; ++y) to[x][y] = from[x][y];
}
