#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine_support.h"
#include "engine/evaluate.h"
#include "engine/search.h"
#include "state/position.h"

namespace {

constexpr int W = WhiteSide, B = BlackSide;

class RepliesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProgramState();
        BestLine[2] = {7, 7, 7, 7, 7, true, 7};  // a reply left by an earlier search
    }
    // Runs the search; it gives SearchPieces back unchanged and leaves GamePieces alone.
    void Search() {
        PlaceInitialPieces();  // the game position, which no search changes
        const PieceTable game = GamePieces, before = SearchPieces;
        SearchReplies();
        EXPECT_TRUE(SameTable(SearchPieces, before));
        EXPECT_TRUE(SameTable(GamePieces, game));
    }
    SearchProbe probe;
};

// White's replies in order.
struct OrderCase {
    const char* Name;
    std::vector<Placed> Pieces;
    std::vector<Move> Replies;
};
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.Name;
}

class ReplyOrderTest : public RepliesTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ReplyOrderTest, GeneratesInTheFixedOrder) {
    const OrderCase& c = GetParam();
    SetPieces(SearchPieces, {});
    for (const Placed& p : c.Pieces)
        SearchPieces[p.Side][p.Slot] = {static_cast<int16_t>(p.X), static_cast<int16_t>(p.Y),
                                        static_cast<int16_t>(p.Kind)};
    Search();
    EXPECT_EQ(TriedAt(2), c.Replies);
}

const OrderCase OrderCases[] = {
    {"KnightInACorner",
     {{W, 10, 1, 1, Knight}, {B, 13, 8, 8, King}},
     {{10, 1, 1, 3, 2, false}, {10, 1, 1, 2, 3, false}}},
    {"KingInACorner",
     {{W, 13, 1, 1, King}, {B, 13, 8, 8, King}},
     {{13, 1, 1, 1, 2, false}, {13, 1, 1, 2, 1, false}, {13, 1, 1, 2, 2, false}}},
    // Single step, double step, capture towards the higher file, then the lower.
    {"PawnOnRank2",
     {{W, 4, 4, 2, Pawn}, {B, 12, 5, 3, King}, {B, 13, 3, 3, King}},
     {{4, 4, 2, 4, 3, false},
      {4, 4, 2, 4, 4, false},
      {4, 4, 2, 5, 3, true},
      {4, 4, 2, 3, 3, true}}},
    // After the third ply has moved Black's h-pawn about, the double step
    // still sees the squares of the answered position.
    {"PawnOnRank2AfterFollowUps",
     {{W, 4, 4, 2, Pawn}, {B, 8, 8, 7, Pawn}, {B, 13, 8, 8, King}},
     {{4, 4, 2, 4, 3, false}, {4, 4, 2, 4, 4, false}}},
    {"PawnBlockedOnRank2",
     {{W, 4, 4, 2, Pawn}, {B, 13, 4, 3, King}, {B, 12, 5, 3, King}},
     {{4, 4, 2, 5, 3, true}}},
    {"PawnOnFileA",
     {{W, 1, 1, 4, Pawn}, {B, 13, 2, 5, King}, {B, 12, 1, 5, King}},
     {{1, 1, 4, 2, 5, true}}},
    {"PawnOnRank8Stays",
     {{W, 8, 8, 8, Pawn}, {W, 10, 1, 1, Knight}, {B, 13, 7, 7, King}},
     {{10, 1, 1, 3, 2, false}, {10, 1, 1, 2, 3, false}}},
    // The walk on rank 1 ends before the White knight, the walk on the file
    // at the capture on a2; the knight takes and moves in its table's order.
    {"RookWalkStopsAtACapture",
     {{W, 9, 1, 1, Rook},
      {W, 10, 4, 1, Knight},
      {B, 13, 1, 2, King},
      {B, 12, 6, 2, King},
      {B, 11, 3, 3, King}},
     {{9, 1, 1, 2, 1, false},
      {9, 1, 1, 3, 1, false},
      {9, 1, 1, 1, 2, true},
      {10, 4, 1, 3, 3, true},
      {10, 4, 1, 2, 2, false},
      {10, 4, 1, 6, 2, true},
      {10, 4, 1, 5, 3, false}}},
    // A bishop whose first square on each diagonal is its own knight or the edge searches nothing.
    {"BishopBlockedByItsOwnPiece",
     {{W, 11, 1, 1, Bishop}, {W, 10, 2, 2, Knight}, {B, 13, 8, 8, King}},
     {{10, 2, 2, 4, 1, false},
      {10, 2, 2, 1, 4, false},
      {10, 2, 2, 4, 3, false},
      {10, 2, 2, 3, 4, false}}},
    // A queen hemmed in on h8: its diagonal capture first, then the straight ones.
    {"QueenDiagonalsFirst",
     {{W, 12, 8, 8, Queen}, {B, 11, 7, 7, King}, {B, 13, 8, 7, King}, {B, 12, 7, 8, King}},
     {{12, 8, 8, 7, 7, true}, {12, 8, 8, 7, 8, true}, {12, 8, 8, 8, 7, true}}},
};
INSTANTIATE_TEST_SUITE_P(Positions, ReplyOrderTest, ::testing::ValuesIn(OrderCases),
                         [](const auto& info) { return info.param.Name; });

TEST_F(RepliesTest, EqualValuesKeepTheFirst) {
    // Black has no pawn: every reply is worth -300.0, the first one stays.
    SetPieces(SearchPieces, {{W, 13, 1, 1, King}, {W, 10, 8, 1, Knight}, {B, 13, 8, 8, King}});
    Search();
    ASSERT_EQ(TriedAt(2).size(), 5u);
    for (const Tried& t : TriedMoves) EXPECT_EQ(t.Move.Value, -300.0);
    EXPECT_EQ(ReplyBest, -300.0);
    EXPECT_EQ(LineOf(BestLine[2]), (Move{10, 8, 1, 7, 3, false}));
}

TEST_F(RepliesTest, NoReplyGivesMinus1000) {
    // White's only piece, a pawn, is blocked and has nothing to take.
    SetPieces(SearchPieces, {{W, 4, 4, 2, Pawn}, {B, 13, 4, 3, King}, {B, 1, 1, 7, Pawn}});
    const unsigned long long calls = EvaluateCalls;
    Search();
    EXPECT_EQ(ReplyBest, -1000.0);
    EXPECT_EQ(EvaluateCalls, calls);
    EXPECT_TRUE(TriedMoves.empty());
    EXPECT_EQ(LineOf(BestLine[2]), (Move{7, 7, 7, 7, 7, true}));
}

TEST_F(RepliesTest, CapturesTheLiveBlackPieceNotAnOldRecord) {
    // Black slot 2 is a removed pawn whose stored square is c3, where the
    // live pawn of slot 6 stands. When the White king takes on c3 the third
    // ply must find no pawn to move; after the other replies it moves it.
    SetPieces(
        SearchPieces,
        {{W, 13, 2, 2, King}, {B, 2, 3, 3, Captured}, {B, 6, 3, 3, Pawn}, {B, 13, 8, 8, King}});
    Search();
    // A reply is reported after the follow-ups its third ply tried.
    int followUps = 0, capturesSeen = 0, followUpsAfterOthers = 0;
    for (const Tried& t : TriedMoves) {
        if (t.Move.Ply == 3) {
            ++followUps;
            continue;
        }
        if (t.Move.ToX == 3 && t.Move.ToY == 3) {
            ++capturesSeen;
            EXPECT_TRUE(t.Move.Capture);
            EXPECT_EQ(followUps, 0);
            EXPECT_EQ(t.Move.Value, -300.0);
        } else {
            followUpsAfterOthers += followUps;
        }
        followUps = 0;
    }
    EXPECT_EQ(capturesSeen, 1);
    EXPECT_GT(followUpsAfterOthers, 0);
}

TEST_F(RepliesTest, EachReplysThirdPlySeesReplyBestAsItStands) {
    // A position with several White replies and Black pawn follow-ups.
    SetPieces(SearchPieces, {{W, 9, 1, 1, Rook},
                             {W, 10, 7, 3, Knight},
                             {W, 13, 5, 1, King},
                             {W, 4, 4, 2, Pawn},
                             {B, 3, 3, 6, Pawn},
                             {B, 6, 6, 5, Pawn},
                             {B, 8, 8, 7, Pawn},
                             {B, 13, 5, 8, King}});
    Search();
    Real lowest = 1000.0;
    int replies = 0;
    bool cut = false;  // some reply's follow-ups ran with ReplyBest below +1000
    for (const Tried& t : TriedMoves) {
        if (t.Move.Ply == 3) {
            EXPECT_EQ(t.ReplyBestThen, lowest);
            cut = cut || lowest < 1000.0;
        } else {
            ++replies;
            EXPECT_EQ(t.ReplyBestThen, lowest);  // brought up to date only after the compare
            lowest = std::min(lowest, t.Move.Value);
        }
    }
    EXPECT_GT(replies, 10);
    EXPECT_TRUE(cut);
    EXPECT_EQ(ReplyBest, lowest);
    // BestLine[2] is the first reply of the lowest value.
    for (const Tried& t : TriedMoves) {
        if (t.Move.Ply == 2 && t.Move.Value == lowest) {
            EXPECT_EQ(LineOf(BestLine[2]), (Move{t.Move.Slot, t.Move.FromX, t.Move.FromY,
                                                 t.Move.ToX, t.Move.ToY, t.Move.Capture}));
            break;
        }
    }
}

}  // namespace
