// The engine's own rebuild of a Board from SearchPieces must give, cell for
// cell and border included, the Board that BuildSearchBoard gives, into any
// grid, on tables of every sort the search and the tests make.
#include "engine/search_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/engine_support.h"
#include "state/position.h"

namespace {

constexpr int W = WhiteSide, B = BlackSide;

struct BoardCase {
    const char* Name;
    std::vector<Placed> Pieces;  // over a table of captured pieces (Kind -1, X -1)
    bool AllZero;                // start from the all-zero table of start-up instead
};

void PrintTo(const BoardCase& c, std::ostream* out) {
    *out << c.Name;
}

class SearchBoardTest : public ::testing::TestWithParam<BoardCase> {};

TEST_P(SearchBoardTest, SameBoardAsBuildSearchBoard) {
    const BoardCase& c = GetParam();
    ResetProgramState();
    if (c.AllZero)
        for (const Placed& p : c.Pieces)
            SearchPieces[p.Side][p.Slot] = {static_cast<int16_t>(p.X), static_cast<int16_t>(p.Y),
                                            static_cast<int16_t>(p.Kind)};
    else
        SetPieces(SearchPieces, c.Pieces);
    BuildSearchBoard();
    const BoardGrid expected = Board;

    // Into the Board, over squares left by another position.
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) Board[x][y] = static_cast<BoardCode>((x + y) % 17);
    BuildSearchBoardInto(Board);
    EXPECT_EQ(std::memcmp(&Board, &expected, sizeof Board), 0);

    // Into another grid, leaving the Board as it was.
    Board[4][4] = 99;
    const BoardGrid board = Board;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) FollowUpSaveBoard[x][y] = 13;
    BuildSearchBoardInto(FollowUpSaveBoard);
    EXPECT_EQ(std::memcmp(&FollowUpSaveBoard, &expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(&Board, &board, sizeof Board), 0);
}

std::vector<Placed> Initial() {
    std::vector<Placed> p;
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= 8; ++i) {
            p.push_back({s, i, i, 5 * s - 3, Pawn});
            p.push_back({s, i + 8, i, 7 * s - 6, BackRankKinds[i]});
        }
    return p;
}

const BoardCase Cases[] = {
    {"InitialPosition", Initial(), false},
    // Captured pieces keep their square in the search's tables: no mark.
    {"CapturedKeepTheirSquares",
     {{W, 3, 4, 4, Captured}, {B, 5, 5, 5, Captured}, {W, 13, 5, 1, King}, {B, 13, 5, 8, King}},
     false},
    // The all-zero records of start-up stand on (0, 0), in the border.
    {"AllZeroRecords", {{W, 13, 5, 1, King}}, true},
    // Two live pieces on one square: the later write stands, the higher slot,
    // and within a slot Black after White.
    {"SharedSquareHigherSlotWins", {{W, 2, 3, 3, Pawn}, {B, 10, 3, 3, Knight}}, false},
    {"SharedSquareBlackAfterWhite", {{B, 12, 6, 6, Queen}, {W, 12, 6, 6, Queen}}, false},
    {"SharedSquareWhiteHigherSlot", {{B, 1, 2, 7, Pawn}, {W, 16, 2, 7, Rook}}, false},
};

INSTANTIATE_TEST_SUITE_P(Tables, SearchBoardTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
