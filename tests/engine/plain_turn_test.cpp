// The benchmarks' reference, the computer's turn as the rules read
// (bench/turns/plain_turn.cpp), against the game's turn on every turn of the
// benchmark set: the same events (every text, tone and wait), the same
// screen, the same move, values to the last bit and expected line.
#include "plain_turn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "platform/raster.h"
#include "play/computer_move.h"
#include "state/position.h"
#include "support/headless_fixture.h"
#include "turn_snapshot.h"

namespace {

struct TurnResult {
    std::vector<std::string> Lines;
    ProgramState State;
    GraphicsState Screen;
};

class PlainTurnTest : public HeadlessTest, public ::testing::WithParamInterface<int> {
  protected:
    // Plays `turn` from the state and screen saved in `start`.
    void Play(void (*turn)(), const TurnResult& start, TurnResult& out) {
        State = start.State;
        MutableGraphics() = start.Screen;
        log.Lines.clear();
        turn();
        out.Lines = log.Lines;
        out.State = State;
        out.Screen = Graphics();
    }
    static TurnResult start, game, plain;
};
TurnResult PlainTurnTest::start, PlainTurnTest::game, PlainTurnTest::plain;

bool SameBits(const void* a, const void* b, size_t size) {
    return std::memcmp(a, b, size) == 0;
}

TEST_P(PlainTurnTest, PlaysTheGamesTurn) {
    StartScreen();
    RestoreTurn(BenchTurns[GetParam()]);
    start.State = State;
    start.Screen = Graphics();
    Play(&ComputerMove, start, game);
    Play(&PlainComputerMove, start, plain);
    EXPECT_EQ(plain.Lines, game.Lines);
    EXPECT_TRUE(SameBits(plain.Screen.Pixels, game.Screen.Pixels, sizeof game.Screen.Pixels));
    const ProgramState &p = plain.State, &g = game.State;
    EXPECT_TRUE(SameTable(p.GamePieces, g.GamePieces));
    EXPECT_TRUE(SameTable(p.SearchPieces, g.SearchPieces));
    // The working tables the turn leaves, as the rules' copies leave them.
    EXPECT_TRUE(SameTable(p.ReplySave, g.ReplySave));
    EXPECT_TRUE(SameTable(p.FollowUpSave, g.FollowUpSave));
    EXPECT_TRUE(SameBits(&p.RootBest, &g.RootBest, sizeof g.RootBest));
    EXPECT_TRUE(SameBits(&p.ReplyBest, &g.ReplyBest, sizeof g.ReplyBest));
    EXPECT_TRUE(SameBits(&p.FollowUpBest, &g.FollowUpBest, sizeof g.FollowUpBest));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(LineOf(p.BestLine[i]), LineOf(g.BestLine[i])) << "entry " << i;
        EXPECT_EQ(p.BestLine[i].CapturedSlot, g.BestLine[i].CapturedSlot) << "entry " << i;
    }
    EXPECT_STREQ(p.BlackMoveText.Chars, g.BlackMoveText.Chars);
    EXPECT_STREQ(p.WhiteMoveText.Chars, g.WhiteMoveText.Chars);
    EXPECT_STREQ(p.PerfectMoveText.Chars, g.PerfectMoveText.Chars);
    // The turn did something to compare: it showed a perfect move.
    int perfectMoves = 0;
    for (const std::string& line : game.Lines) perfectMoves += line.rfind("text 545 323 ", 0) == 0;
    EXPECT_GE(perfectMoves, 1);
}

INSTANTIATE_TEST_SUITE_P(BenchTurns, PlainTurnTest, ::testing::Range(0, BenchTurnCount),
                         [](const auto& info) { return "Turn" + std::to_string(info.param); });

}  // namespace
