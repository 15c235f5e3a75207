// The moves of a position by the game's rules: Black's are the root
// search's candidates in its order; moves in coordinates; playing a move.
#include "xboard/rule_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/search.h"
#include "engine/search_probe.h"
#include "support/headless_fixture.h"
#include "xboard/position_fen.h"

namespace {

// The probe is a plain function with no argument for the test's own data, so the moves it hears
// are gathered at namespace scope. The test empties the list before each search.
std::vector<std::string> RootCandidates;
// Ply 1 holds the root's own moves; replies deeper in the search are passed over. The text is
// built in the form MoveText gives, so that the two lists can be compared: file 5, rank 2 becomes
// "e2".
void HearRootCandidate(const TriedMove& move) {
    if (move.Ply == 1) {
        RootCandidates.push_back(
            {static_cast<char>('a' + move.FromX - 1), static_cast<char>('0' + move.FromY),
             static_cast<char>('a' + move.ToX - 1), static_cast<char>('0' + move.ToY)});
    }
}

class RuleMovesTest : public HeadlessTest {};

TEST_F(RuleMovesTest, BlackMovesAreTheRootSearchsCandidatesInItsOrder) {
    StartGraphics();  // the search draws its panel
    for (const char* fen :
         {StartFen, "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b - - 0 4",
          "4k3/pP6/8/2p5/1P1Q4/8/8/R3K2r b - - 0 20"}) {
        FenPosition position;
        std::string problem;
        ASSERT_TRUE(ReadFen(fen, position, problem)) << problem;
        // The reset comes before the pieces are set, so that each position starts from the same
        // program state and not from what the last search left.
        ResetProgramState();
        GamePieces = position.Pieces;
        std::vector<std::string> listed;
        // The moves are listed before the search runs, while the position is still exactly as it
        // was read.
        for (const RuleMove& move : BlackMoves()) listed.push_back(MoveText(move));
        RootCandidates.clear();
        TriedMoveProbe = &HearRootCandidate;
        SearchRoot();
        // The probe is taken off again so that searches in later tests do not add to this list.
        TriedMoveProbe = nullptr;
        // Comparing the vectors checks the order and any repeated move, not just which moves
        // occur.
        EXPECT_EQ(listed, RootCandidates) << fen;
    }
}

TEST(RuleMoves, PlayMoveTakesAsTheGameDoes) {
    FenPosition position;
    std::string problem;
    ASSERT_TRUE(ReadFen("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", position, problem)) << problem;
    ResetProgramState();
    GamePieces = position.Pieces;
    RuleMove capture;
    ASSERT_TRUE(FindMove(WhiteSide, {5, 4, 4, 5, '\0'}, capture));
    EXPECT_TRUE(capture.Capture);
    // The pawn on d5 got the slot of its file, 4, when the FEN was read; White's e-pawn likewise
    // sits in slot 5.
    EXPECT_EQ(capture.CapturedSlot, 4);
    PlayMove(capture);
    EXPECT_EQ(GamePieces[WhiteSide][5].X, 4);
    EXPECT_EQ(GamePieces[WhiteSide][5].Y, 5);
    const PieceRecord taken = GamePieces[BlackSide][4];
    EXPECT_EQ(taken.Kind, Captured);
    EXPECT_EQ(taken.X, -1);
    EXPECT_EQ(taken.Y, 5) << "a captured piece keeps its rank";
    RuleMove none;
    // The pawn is on d5 now and both d6 and d7 are empty, so nothing but the length of the step
    // can rule the move out.
    EXPECT_FALSE(FindMove(WhiteSide, {4, 5, 4, 7, '\0'}, none)) << "a pawn steps one square here";
}

struct CoordinatesCase {
    const char* Text;
    bool Read;
    // Looked at only when Read is true; the refused texts leave it empty.
    Coordinates Expected;
};

TEST(RuleMoves, CoordinatesAreReadStrictly) {
    // clang-format off
    const CoordinatesCase cases[] = {
        {"e2e4", true, {5, 2, 5, 4, '\0'}},
        {"a1h8", true, {1, 1, 8, 8, '\0'}},
        {"a7a8q", true, {1, 7, 1, 8, 'q'}},
        {"a7a8Q", false, {}},
        {"e2e9", false, {}},
        {"i2e4", false, {}},
        {"e0e4", false, {}},
        {"E2E4", false, {}},
        {"e2", false, {}},
        {"", false, {}},
        {"e2e4q1", false, {}},
    };
    // clang-format on
    for (const CoordinatesCase& c : cases) {
        Coordinates read{};
        EXPECT_EQ(ReadCoordinates(c.Text, read), c.Read) << c.Text;
        if (!c.Read) continue;
        EXPECT_EQ(read.FromX, c.Expected.FromX) << c.Text;
        EXPECT_EQ(read.FromY, c.Expected.FromY) << c.Text;
        EXPECT_EQ(read.ToX, c.Expected.ToX) << c.Text;
        EXPECT_EQ(read.ToY, c.Expected.ToY) << c.Text;
        EXPECT_EQ(read.Promotion, c.Expected.Promotion) << c.Text;
        // Writing the squares back must give the text that was read. Only the first four
        // characters are compared, as SquareText knows no promotion: "a7a8q" is checked against
        // "a7a8".
        EXPECT_EQ(SquareText(read.FromX, read.FromY) + SquareText(read.ToX, read.ToY),
                  std::string(c.Text).substr(0, 4));
    }
}

}  // namespace
