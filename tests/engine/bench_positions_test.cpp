// The engine check, in the manner of a chess engine's bench: a handful of the
// benchmarks' turns from real games (bench/turns/turn_positions.cpp), each
// played as the game plays it, with what the turn shows and how much it
// evaluates written down: the "Black:" line, the expected reply and
// follow-up the panel shows last, RootBest to the last bit, and the number of
// Evaluate calls. The figures are those of the engine whose play was proven
// against recorded games; a change to the search's shape, order, tests or
// values shows in one of them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/evaluate.h"
#include "play/computer_move.h"
#include "state/position.h"
#include "support/headless_fixture.h"
#include "turn_snapshot.h"

namespace {

struct BenchPosition {
    int Turn;                           // index in BenchTurns
    const char* BlackLine;              // the move played, as the "Black:" line shows it
    const char *WhiteReply, *FollowUp;  // the expected line's entries 2 and 3 in the panel
    Real RootBest;                      // to the last bit
    unsigned long long Evaluations;     // Evaluate calls of the turn, the panel's included
};

void PrintTo(const BenchPosition& p, std::ostream* out) {
    *out << BenchTurns[p.Turn].Name;
}

// clang-format off
const BenchPosition Positions[] = {
    // the opening
    {0,  "1.  E7-E6",  " D2-D4", " B7-B5", -0.12000000000000455, 3571},
    {2,  "5.  G7-G6",  " H2-H4", " B7-B5", 0.11000000000001364,  9318},
    // the middlegame with queens: a capture by the king, one by a knight
    {3,  "6.KE8:F7",   "HG1-E2", " G7-G5", 9.7199999999999704,   7538},
    {4,  "10.HD3:E1",  "QA4:E8", " G7-G5", 5.5999999999999943,   10163},
    // the middlegame without queens
    {6,  "11.  B6-B5", "RE1:E6", " B5-B4", 148.65000000000012,   4469},
    // an endgame with few pawns
    {8,  "45. BH3-F1", "RB3-E3", " E4-E3", 161.60000000000005,   2891},
    // no Black pawn move in the game position
    {10, "34. RA5-B5", " E5-E6", " C6:D5", -300.0,               41},
};
// clang-format on

class BenchPositionTest : public HeadlessTest, public ::testing::WithParamInterface<BenchPosition> {
  protected:
    // The text of the last line drawn at (x, y), as the event log records it.
    std::string LastTextAt(int x, int y) const {
        const std::string start = "text " + std::to_string(x) + " " + std::to_string(y) + " ";
        std::string text;
        for (const std::string& line : log.Lines)
            if (line.rfind(start, 0) == 0) {
                const size_t open = line.find('"');
                text = line.substr(open + 1, line.size() - open - 2);
            }
        return text;
    }
};

TEST_P(BenchPositionTest, PlaysTheRecordedTurn) {
    const BenchPosition& p = GetParam();
    StartScreen();
    RestoreTurn(BenchTurns[p.Turn]);
    log.Lines.clear();
    const unsigned long long before = EvaluateCalls;
    ComputerMove();
    EXPECT_EQ(std::string(BlackMoveText.Chars), p.BlackLine);
    EXPECT_EQ(LastTextAt(440, 395), p.WhiteReply);
    EXPECT_EQ(LastTextAt(520, 395), p.FollowUp);
    EXPECT_EQ(RootBest, p.RootBest);
    EXPECT_EQ(EvaluateCalls - before, p.Evaluations);
}

std::string TurnName(const ::testing::TestParamInfo<BenchPosition>& info) {
    return "Turn" + std::to_string(info.param.Turn);
}

INSTANTIATE_TEST_SUITE_P(Turns, BenchPositionTest, ::testing::ValuesIn(Positions), TurnName);

}  // namespace
