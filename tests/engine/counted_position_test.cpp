// The search scores the positions a move or two from one it has looked at
// through the sets of a CountedPosition (CountMove, ScoreCounted): the same
// three doubles as EvaluateByRules, bit for bit, on random tables of every
// sort and every move of any piece, and on every leaf of the benchmarks'
// turns from real games.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/engine_support.h"
#include "engine/evaluate.h"
#include "engine/search_probe.h"
#include "play/computer_move.h"
#include "state/position.h"
#include "support/headless_fixture.h"
#include "turn_snapshot.h"

namespace {

bool SameBits(Real a, Real b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// LowestLiveSlotOn: the lowest slot of `side` whose piece (Kind above 0)
// stands on (x, y); 0 for none.
int LowestLiveSlotOn(const PieceTable& table, int side, int x, int y) {
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord& p = table[side][slot];
        if (p.Kind > 0 && p.X == x && p.Y == y) return slot;
    }
    return 0;
}

// A move made in a table and in its counts.
struct MoveMade {
    int Side, Kind, FromX, FromY, ToX, ToY, TakenKind;
    Real TakenSideMaterial;
};

// RandomMove makes a move of a random live piece of `table` to a square not
// held by its own side, in the table and in `counted`; false when the table
// has no live piece.
bool RandomMove(PieceTable& table, CountedPosition& counted, std::mt19937& random, MoveMade& made) {
    for (int tries = 0; tries < 100; ++tries) {
        const int side = 1 + static_cast<int>(random() % 2),
                  slot = 1 + static_cast<int>(random() % 16);
        PieceRecord& mover = table[side][slot];
        if (mover.Kind <= 0) continue;
        const int tx = 1 + static_cast<int>(random() % 8), ty = 1 + static_cast<int>(random() % 8);
        if (LowestLiveSlotOn(table, side, tx, ty) != 0) continue;
        const int other = 3 - side;
        const int takenSlot = LowestLiveSlotOn(table, other, tx, ty);
        const int takenKind = takenSlot > 0 ? table[other][takenSlot].Kind : 0;
        made = {side,      mover.Kind,
                mover.X,   mover.Y,
                tx,        ty,
                takenKind, takenSlot > 0 ? MaterialWithout(table, other, takenSlot) : 0.0};
        CountMove(counted, side, mover.Kind, mover.X, mover.Y, tx, ty, takenKind);
        if (takenSlot > 0) {
            table[other][takenSlot].Kind = Captured;
            (other == BlackSide ? counted.BlackMaterial : counted.WhiteMaterial) =
                made.TakenSideMaterial;
        }
        mover.X = static_cast<int16_t>(tx);
        mover.Y = static_cast<int16_t>(ty);
        return true;
    }
    return false;
}

class CountedPositionTest : public ::testing::TestWithParam<Family> {};

// A table, then two moves in a row, each scored from the sets after it
// (ScoreCounted) and from those before it with the move (ScoreCountedMove),
// and by the rules.
TEST_P(CountedPositionTest, MovesScoreAsTheRulesDo) {
    std::mt19937 random(4321 + static_cast<int>(GetParam()));
    int scored = 0, positions = 0;
    for (int n = 0; n < 5000; ++n) {
        PieceTable table = RandomTable(GetParam(), random);
        CountedPosition counted;
        CountPosition(table, counted);
        for (int move = 0; move <= 2; ++move) {
            const CountedPosition before = counted;
            MoveMade made{};
            if (move > 0 && !RandomMove(table, counted, random, made)) break;
            ++positions;
            ResetProgramState();
            SearchPieces = table;
            EvaluateByRules();
            const Real black = BlackScore, white = WhiteScore, score = EvalScore;
            for (bool withMove : {false, true}) {
                if (withMove && move == 0) continue;
                BlackScore = WhiteScore = EvalScore = 0.5;
                const unsigned long long calls = EvaluateCalls;
                const bool done = withMove
                                      ? ScoreCountedMove(before, made.Side, made.Kind, made.FromX,
                                                         made.FromY, made.ToX, made.ToY,
                                                         made.TakenKind, made.TakenSideMaterial)
                                      : ScoreCounted(counted);
                if (!done) {
                    EXPECT_EQ(EvaluateCalls, calls);
                    EXPECT_EQ(EvalScore, 0.5) << "a refused position writes nothing";
                    continue;
                }
                scored += withMove ? 0 : 1;
                EXPECT_EQ(EvaluateCalls, calls + 1);
                ASSERT_TRUE(SameBits(BlackScore, black)) << "table " << n << ", move " << move;
                ASSERT_TRUE(SameBits(WhiteScore, white)) << "table " << n << ", move " << move;
                ASSERT_TRUE(SameBits(EvalScore, score)) << "table " << n << ", move " << move;
            }
        }
    }
    // Two pieces on one square are never counted; game-like tables almost
    // always are, the other families often enough to hold the counts to the
    // rules (totals past 256, terms halfway between two units and the like
    // are left to Evaluate).
    if (GetParam() == Family::SharedSquares)
        EXPECT_LT(scored, positions);
    else
        EXPECT_GT(scored, positions * (GetParam() == Family::GameLike ? 9 : 2) / 10);
}

INSTANTIATE_TEST_SUITE_P(Families, CountedPositionTest,
                         ::testing::Values(Family::GameLike, Family::KingTaken, Family::AnyKinds,
                                           Family::Heavy, Family::SharedSquares),
                         FamilyName);

// The material of a side with a piece left out is added in slot order: the
// knights' 3.1 make the order matter.
TEST(CountedPosition, MaterialLeavesOutOneSlot) {
    ResetProgramState();
    SetPieces(SearchPieces, {{WhiteSide, 2, 2, 1, Knight},
                             {WhiteSide, 5, 3, 1, Knight},
                             {WhiteSide, 7, 4, 1, Queen},
                             {WhiteSide, 13, 5, 1, King}});
    EXPECT_TRUE(SameBits(MaterialWithout(SearchPieces, WhiteSide, 0), Sum({3.1, 3.1, 9.5, 150.0})));
    EXPECT_TRUE(SameBits(MaterialWithout(SearchPieces, WhiteSide, 5), Sum({3.1, 9.5, 150.0})));
    EXPECT_TRUE(SameBits(MaterialWithout(SearchPieces, WhiteSide, 13), Sum({3.1, 3.1, 9.5})));
    EXPECT_EQ(MaterialWithout(SearchPieces, BlackSide, 0), 0.0);
}

// ---- Every leaf of the benchmarks' turns ------------------------------------
// While each turn is played, every follow-up the third ply scores is scored
// again by the rules, on SearchPieces with the move made, and must give the
// same EvalScore.

struct LeafCheck {
    int Checked = 0, Differing = 0;
    std::string FirstDifference;
};
LeafCheck Leaves;

void CheckLeaf(const TriedMove& move) {
    if (move.Ply != 3 || !move.Evaluated) return;
    const ProgramState saved = State;
    if (move.Capture) {
        const int taken = LowestLiveSlotOn(SearchPieces, WhiteSide, move.ToX, move.ToY);
        SearchPieces[WhiteSide][taken].Kind = Captured;
    }
    SearchPieces[BlackSide][move.Slot].X = static_cast<int16_t>(move.ToX);
    SearchPieces[BlackSide][move.Slot].Y = static_cast<int16_t>(move.ToY);
    EvaluateByRules();
    ++Leaves.Checked;
    if (!SameBits(EvalScore, move.Value) && Leaves.Differing++ == 0)
        Leaves.FirstDifference = std::to_string(move.Value) + " against the rules' " +
                                 std::to_string(EvalScore) + ", slot " + std::to_string(move.Slot);
    State = saved;
}

class BenchLeavesTest : public HeadlessTest, public ::testing::WithParamInterface<int> {};

TEST_P(BenchLeavesTest, EveryLeafScoresAsTheRulesDo) {
    StartScreen();
    RestoreTurn(BenchTurns[GetParam()]);
    Leaves = LeafCheck{};
    const unsigned long long before = EvaluateCalls;
    TriedMoveProbe = &CheckLeaf;
    ComputerMove();
    TriedMoveProbe = nullptr;
    EXPECT_EQ(Leaves.Differing, 0) << Leaves.FirstDifference;
    // Every Evaluate of the turn was a leaf but the panel's, one for each
    // "Value:" it shows with its perfect move.
    unsigned long long panels = 0;
    for (const std::string& line : log.Lines) panels += line.rfind("text 545 323 ", 0) == 0;
    EXPECT_EQ(Leaves.Checked + panels, EvaluateCalls - before);
}

INSTANTIATE_TEST_SUITE_P(BenchTurns, BenchLeavesTest, ::testing::Range(0, BenchTurnCount),
                         [](const auto& info) { return "Turn" + std::to_string(info.param); });

}  // namespace
