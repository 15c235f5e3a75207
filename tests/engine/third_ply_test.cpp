#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/engine_support.h"
#include "engine/evaluate.h"
#include "engine/search.h"
#include "state/position.h"

namespace {

constexpr int W = WhiteSide, B = BlackSide;

class ThirdPlyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProgramState();
        ReplyBest = 1000.0;
        BestLine[3] = {7, 7, 7, 7, 7, true, 7};  // a follow-up left by an earlier search
    }
    // Runs the ply; it gives SearchPieces back unchanged and leaves GamePieces alone.
    void Search() {
        PlaceInitialPieces();  // the game position, which no search changes
        const PieceTable game = GamePieces, before = SearchPieces;
        SearchThirdPly();
        EXPECT_TRUE(SameTable(SearchPieces, before));
        EXPECT_TRUE(SameTable(GamePieces, game));
    }
    // The score of `position`, as the ply's Evaluate would give it.
    static Real ScoreOf(std::initializer_list<Placed> position) {
        const PieceTable saved = SearchPieces;
        SetPieces(SearchPieces, position);
        Evaluate();
        SearchPieces = saved;
        return EvalScore;
    }
    SearchProbe probe;
};

TEST_F(ThirdPlyTest, TriesPawnMovesInOrder) {
    // Pawn 2 on d7 with both squares ahead free and White pieces on both
    // diagonals; pawn 5 on a4 (no lower-file capture), pawn 6 on h3 (no
    // higher-file capture); pawn 1 on rank 1 and pawn 3 blocked have no move;
    // a Black piece on a diagonal is no capture; pawn 4 is captured and the
    // knight never moves at this ply.
    SetPieces(SearchPieces, {{B, 1, 2, 1, Pawn},
                             {B, 2, 4, 7, Pawn},
                             {B, 3, 6, 6, Pawn},
                             {B, 4, 3, 3, Captured},
                             {B, 5, 1, 4, Pawn},
                             {B, 6, 8, 3, Pawn},
                             {B, 10, 5, 5, Knight},
                             {W, 1, 2, 3, Pawn},
                             {W, 9, 5, 6, Rook},
                             {W, 10, 3, 6, Knight},
                             {W, 12, 6, 5, Queen},
                             {W, 13, 7, 2, King}});
    Search();
    const std::vector<Move> expected = {{2, 4, 7, 4, 6, false}, {2, 4, 7, 4, 5, false},
                                        {2, 4, 7, 5, 6, true},  {2, 4, 7, 3, 6, true},
                                        {5, 1, 4, 1, 3, false}, {5, 1, 4, 2, 3, true},
                                        {6, 8, 3, 8, 2, false}, {6, 8, 3, 7, 2, true}};
    EXPECT_EQ(TriedAt(3), expected);
}

// Each pawn's moves are those of the position the ply was called with, not of
// a position tried before them: an earlier pawn's move changes the squares
// a later pawn's tests read, and is undone before them.
struct CalledPositionCase {
    const char* Name;
    std::vector<Placed> Pieces;
    std::vector<Move> Tried;
};

void PrintTo(const CalledPositionCase& c, std::ostream* out) {
    *out << c.Name;
}

class CalledPositionTest : public ThirdPlyTest,
                           public ::testing::WithParamInterface<CalledPositionCase> {};

TEST_P(CalledPositionTest, EveryPawnMovesFromThePositionCalledWith) {
    const CalledPositionCase& c = GetParam();
    SetPieces(SearchPieces, c.Pieces);
    Search();
    EXPECT_EQ(TriedAt(3), c.Tried);
}

const CalledPositionCase CalledPositionCases[] = {
    // Pawn 3 on c5 takes the knight on d4; pawn 5 on e5 still takes it too.
    {"AnEarlierCaptureLeavesALaterOne",
     {{B, 3, 3, 5, Pawn}, {B, 5, 5, 5, Pawn}, {W, 10, 4, 4, Knight}},
     {{3, 3, 5, 3, 4, false},
      {3, 3, 5, 4, 4, true},
      {5, 5, 5, 5, 4, false},
      {5, 5, 5, 4, 4, true}}},
    // Pawn 1 on b5 steps to b4; pawn 2 on b6 is still blocked by it.
    {"AnEarlierStepLeavesALaterPawnBlocked",
     {{B, 1, 2, 5, Pawn}, {B, 2, 2, 6, Pawn}},
     {{1, 2, 5, 2, 4, false}}},
    // Pawn 1 on e5 takes the knight on d4, towards the lower file; pawn 2 on
    // e6 is still blocked by it.
    {"AnEarlierLowerFileCaptureLeavesALaterPawnBlocked",
     {{B, 1, 5, 5, Pawn}, {B, 2, 5, 6, Pawn}, {W, 10, 4, 4, Knight}},
     {{1, 5, 5, 5, 4, false}, {1, 5, 5, 4, 4, true}}},
    // Pawn 1 on d5 takes on e4; pawn 2 on d7 still has no double step past it.
    {"AnEarlierCaptureLeavesNoDoubleStep",
     {{B, 1, 4, 5, Pawn}, {B, 2, 4, 7, Pawn}, {W, 3, 5, 4, Pawn}},
     {{1, 4, 5, 4, 4, false}, {1, 4, 5, 5, 4, true}, {2, 4, 7, 4, 6, false}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CalledPositionTest, ::testing::ValuesIn(CalledPositionCases),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ThirdPlyTest, NoPawnMoveGivesMinus300AndLeavesTheLine) {
    SetPieces(SearchPieces, {{B, 1, 4, 5, Pawn},
                             {B, 2, 3, 1, Pawn},
                             {B, 13, 8, 8, King},
                             {W, 13, 4, 4, King},
                             {W, 1, 5, 5, Pawn}});
    const unsigned long long calls = EvaluateCalls;
    Search();
    EXPECT_EQ(FollowUpBest, -300.0);
    EXPECT_EQ(EvaluateCalls, calls);
    EXPECT_EQ(LineOf(BestLine[3]), (Move{7, 7, 7, 7, 7, true}));
}

// A lone pawn on d7: the single and the double step score the same, unless a
// White king on e3 adds row 2 (0.15) to the pawn on d5.
struct DoubleStepCase {
    const char* Name;
    bool KingOnE3;
    Real ReplyBestThen;
    Move Recorded;
    bool DoubleWins;
};

void PrintTo(const DoubleStepCase& c, std::ostream* out) {
    *out << c.Name;
}

class DoubleStepTest : public ThirdPlyTest, public ::testing::WithParamInterface<DoubleStepCase> {};

TEST_P(DoubleStepTest, AcceptedOnlyWithAStrictlyHigherScore) {
    const DoubleStepCase& c = GetParam();
    if (c.KingOnE3)
        SetPieces(SearchPieces, {{B, 4, 4, 7, Pawn}, {W, 13, 5, 3, King}});
    else
        SetPieces(SearchPieces, {{B, 4, 4, 7, Pawn}});
    ReplyBest = c.ReplyBestThen;
    Search();
    const Real single = c.KingOnE3 ? ScoreOf({{B, 4, 4, 6, Pawn}, {W, 13, 5, 3, King}})
                                   : ScoreOf({{B, 4, 4, 6, Pawn}});
    const Real dbl = c.KingOnE3 ? ScoreOf({{B, 4, 4, 5, Pawn}, {W, 13, 5, 3, King}})
                                : ScoreOf({{B, 4, 4, 5, Pawn}});
    EXPECT_EQ(LineOf(BestLine[3]), c.Recorded);
    EXPECT_EQ(FollowUpBest, c.DoubleWins ? dbl : single);
    ASSERT_EQ(TriedAt(3).size(), 2u);
    EXPECT_EQ(TriedMoves[1].Move.Value, dbl);
}

const Move SingleStep{4, 4, 7, 4, 6, false}, DoubleStep{4, 4, 7, 4, 5, false};
const DoubleStepCase DoubleStepCases[] = {
    {"HigherScoreWins", true, 1000.0, DoubleStep, true},
    {"EqualScoreKeepsTheSingleStep", false, 1000.0, SingleStep, false},
    // With ReplyBest below -300 the single step is refused; the double step
    // has no test against ReplyBest.
    {"BypassesReplyBest", false, -500.0, DoubleStep, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, DoubleStepTest, ::testing::ValuesIn(DoubleStepCases),
                         [](const auto& info) { return info.param.Name; });

// Two single steps, the second scoring higher: it replaces the first only
// while ReplyBest is strictly above the first one's score.
TEST_F(ThirdPlyTest, StopsRaisingOnceReplyBestIsReached) {
    const std::initializer_list<Placed> start = {{B, 1, 1, 5, Pawn}, {B, 2, 5, 4, Pawn}};
    const Real first = ScoreOf({{B, 1, 1, 4, Pawn}, {B, 2, 5, 4, Pawn}});
    const Real second = ScoreOf({{B, 1, 1, 5, Pawn}, {B, 2, 5, 3, Pawn}});
    ASSERT_GT(second, first);  // the pawn on rank 3 gets row 9

    SetPieces(SearchPieces, start);
    ReplyBest = first;
    Search();
    EXPECT_EQ(FollowUpBest, first);
    EXPECT_EQ(LineOf(BestLine[3]), (Move{1, 1, 5, 1, 4, false}));

    SetPieces(SearchPieces, start);
    ReplyBest = std::nextafter(first, 1000.0);
    Search();
    EXPECT_EQ(FollowUpBest, second);
    EXPECT_EQ(LineOf(BestLine[3]), (Move{2, 5, 4, 5, 3, false}));

    // ReplyBest at -300 or below refuses every single step.
    SetPieces(SearchPieces, start);
    ReplyBest = -300.0;
    BestLine[3] = {7, 7, 7, 7, 7, true, 7};
    Search();
    EXPECT_EQ(FollowUpBest, -300.0);
    EXPECT_EQ(LineOf(BestLine[3]), (Move{7, 7, 7, 7, 7, true}));
}

// Once FollowUpBest has reached ReplyBest no single step or capture can be
// accepted: they are passed over without Evaluate, while a double step, which
// has no test against ReplyBest, is still evaluated and accepted.
TEST_F(ThirdPlyTest, PassesOverWhatCanNoLongerBeAccepted) {
    // Pawn 1 on a5 steps first; pawn 2 on d5 could step or take the knight on
    // e4; pawn 3 on h7 has its double step, which scores higher (row 10 lost,
    // but the rook on g3 is eyed from h5: row 3).
    const std::initializer_list<Placed> start = {{B, 1, 1, 5, Pawn},
                                                 {B, 2, 4, 5, Pawn},
                                                 {B, 3, 8, 7, Pawn},
                                                 {W, 10, 5, 4, Knight},
                                                 {W, 9, 7, 3, Rook}};
    const Real first = ScoreOf({{B, 1, 1, 4, Pawn},
                                {B, 2, 4, 5, Pawn},
                                {B, 3, 8, 7, Pawn},
                                {W, 10, 5, 4, Knight},
                                {W, 9, 7, 3, Rook}});
    const Real dbl = ScoreOf({{B, 1, 1, 5, Pawn},
                              {B, 2, 4, 5, Pawn},
                              {B, 3, 8, 5, Pawn},
                              {W, 10, 5, 4, Knight},
                              {W, 9, 7, 3, Rook}});
    ASSERT_GT(dbl, first);
    SetPieces(SearchPieces, start);
    ReplyBest = first;  // reached by the first follow-up
    const unsigned long long calls = EvaluateCalls;
    Search();
    const std::vector<Move> expected = {{1, 1, 5, 1, 4, false},
                                        {2, 4, 5, 4, 4, false},
                                        {2, 4, 5, 5, 4, true},
                                        {3, 8, 7, 8, 6, false},
                                        {3, 8, 7, 8, 5, false}};
    ASSERT_EQ(TriedAt(3), expected);
    const bool evaluated[] = {true, false, false, false, true};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(TriedMoves[i].Move.Evaluated, evaluated[i]) << expected[i];
    EXPECT_EQ(EvaluateCalls - calls, 2u);
    EXPECT_EQ(FollowUpBest, dbl);
    EXPECT_EQ(LineOf(BestLine[3]), expected[4]);
}

TEST_F(ThirdPlyTest, EqualScoresKeepTheFirstTried) {
    // Pawns on b5 and g5 of an empty board: both steps score the same.
    SetPieces(SearchPieces, {{B, 2, 2, 5, Pawn}, {B, 7, 7, 5, Pawn}});
    Search();
    const std::vector<Tried> tried = TriedMoves;
    ASSERT_EQ(tried.size(), 2u);
    ASSERT_EQ(tried[0].Move.Value, tried[1].Move.Value);
    EXPECT_EQ(LineOf(BestLine[3]), (Move{2, 2, 5, 2, 4, false}));
}

TEST_F(ThirdPlyTest, CaptureRemovesTheLiveWhitePiece) {
    // White slot 3 is a captured piece whose stored square is e4, where the
    // live knight of slot 10 stands: the capture removes the knight.
    SetPieces(
        SearchPieces,
        {{B, 4, 4, 5, Pawn}, {B, 5, 5, 5, Pawn}, {W, 3, 5, 4, Captured}, {W, 10, 5, 4, Knight}});
    Search();
    const Real taken = ScoreOf({{B, 4, 5, 4, Pawn}, {B, 5, 5, 5, Pawn}, {W, 3, 5, 4, Captured}});
    const std::vector<Move> expected = {{4, 4, 5, 4, 4, false}, {4, 4, 5, 5, 4, true}};
    ASSERT_EQ(TriedAt(3), expected);
    EXPECT_EQ(TriedMoves[1].Move.Value, taken);
    EXPECT_EQ(FollowUpBest, taken);
    EXPECT_EQ(LineOf(BestLine[3]), expected[1]);
}

}  // namespace
