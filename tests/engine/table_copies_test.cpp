// The search's quick copies: CopyTable must take the whole piece table, as
// an assignment does, and CopySquares the 64 squares of a Board and nothing
// of its border.
#include "engine/table_copies.h"

#include <gtest/gtest.h>

#include <cstring>

#include "state/position.h"

namespace {

TEST(TableCopies, CopyTableTakesEveryRecordLikeAnAssignment) {
    PieceTable from, to, assigned;
    std::memset(&to, 0x5a, sizeof to);
    int16_t n = 0;
    for (auto& side : from.Records)
        for (PieceRecord& r : side)
            r = {++n, static_cast<int16_t>(-n), static_cast<int16_t>(n % 7)};
    CopyTable(to, from);
    assigned = from;
    EXPECT_EQ(0, std::memcmp(&to, &assigned, sizeof to));
    EXPECT_EQ(to[BlackSide][17].X, from[BlackSide][17].X);  // the end mark too
}

TEST(TableCopies, CopySquaresTakesTheSquaresAndLeavesTheBorder) {
    ResetProgramState();
    BoardGrid from = Board;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) from[x][y] = static_cast<BoardCode>(x * 10 + y);
    from[0][1] = 99;  // a border cell that must not travel
    CopySquares(Board, from);
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) EXPECT_EQ(Board[x][y], x * 10 + y);
    for (int i = -1; i <= 10; ++i)
        for (int edge : {-1, 0, 9, 10}) {
            EXPECT_EQ(Board[edge][i], OffBoard);
            EXPECT_EQ(Board[i][edge], OffBoard);
        }
}

}  // namespace
