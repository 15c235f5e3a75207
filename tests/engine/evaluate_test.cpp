#include "engine/evaluate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "state/position.h"

namespace {

constexpr int W = WhiteSide, B = BlackSide;

// Each case lists its pieces and the terms each side collects, in the order
// the evaluation adds them: material of slots 1..16, then per piece its pawn
// or knight terms, its straight rays, its diagonal rays. Ray terms are written
// as N * weight, the product the evaluation forms.
struct EvalCase {
    const char* Name;
    std::vector<Placed> Pieces;
    std::vector<Real> Black, White;
};

void PrintTo(const EvalCase& c, std::ostream* out) {
    *out << c.Name;
}

Real SumOf(const std::vector<Real>& terms) {
    Real total = 0.0;
    for (Real t : terms) total += t;
    return total;
}

class EvaluateTest : public ::testing::TestWithParam<EvalCase> {
  protected:
    void SetUp() override { ResetProgramState(); }
};

// The rules' own reading and the game's fast one, each against the terms
// the case lists.
TEST_P(EvaluateTest, TermsInOrder) {
    const EvalCase& c = GetParam();
    for (void (*evaluate)() : {&EvaluateByRules, &Evaluate}) {
        SetPieces(SearchPieces, {});
        for (const Placed& p : c.Pieces)
            SearchPieces[p.Side][p.Slot] = {static_cast<int16_t>(p.X), static_cast<int16_t>(p.Y),
                                            static_cast<int16_t>(p.Kind)};
        const PieceTable before = SearchPieces;
        evaluate();
        const char* which = evaluate == &Evaluate ? "Evaluate" : "EvaluateByRules";
        EXPECT_EQ(BlackScore, SumOf(c.Black)) << which;
        EXPECT_EQ(WhiteScore, SumOf(c.White)) << which;
        EXPECT_EQ(EvalScore, SumOf(c.Black) - SumOf(c.White)) << which;
        EXPECT_TRUE(SameTable(SearchPieces, before)) << which;
    }
}

// Side lists: the initial position's terms of one side (both sides collect
// the same list). Material 190.7: eight pawns, then R N B Q K B N R.
std::vector<Real> InitialSide() {
    std::vector<Real> t = {1.0, 1.0, 1.0, 1.0, 1.0,   1.0, 1.0, 1.0,
                           5.5, 3.1, 3.0, 9.5, 150.0, 3.0, 3.1, 5.5};
    for (int i = 0; i < 8; ++i) t.insert(t.end(), {0.04, 0.02});  // pawn rows 1 and 10
    const std::vector<Real> rook = {1 * 0.02, 1 * 0.02, 1 * 0.02, 1 * 0.02};
    const std::vector<Real> knight = {0.05, 0.05};
    const std::vector<Real> bishop = {1 * 0.03, 1 * 0.03, 1 * 0.03, 1 * 0.03};
    for (const auto* piece : {&rook, &knight, &bishop})
        t.insert(t.end(), piece->begin(), piece->end());
    t.insert(t.end(), rook.begin(), rook.end());  // the queen: straights, then diagonals
    t.insert(t.end(), bishop.begin(), bishop.end());
    for (const auto* piece : {&bishop, &knight, &rook})
        t.insert(t.end(), piece->begin(), piece->end());
    return t;
}

std::vector<Placed> InitialPieces() {
    std::vector<Placed> p;
    for (int s = 1; s <= 2; ++s) {
        for (int i = 1; i <= 8; ++i) {
            p.push_back({s, i, i, 5 * s - 3, Pawn});
            p.push_back({s, i + 8, i, 7 * s - 6, BackRankKinds[i]});
        }
    }
    return p;
}

std::vector<Placed> InitialWithoutBlackKing() {
    std::vector<Placed> p = InitialPieces();
    for (Placed& piece : p)
        if (piece.Side == B && piece.Slot == 13) piece.Kind = Captured;  // X and Y stay e8
    return p;
}

std::vector<Real> BlackWithoutKing() {
    std::vector<Real> t = InitialSide();
    t.erase(t.begin() + 12);  // no 150.0
    // The queen's ray towards file 8 now reaches f8: N = 2.
    const int queenFirstRay = 15 + 16 + 4 + 2 + 4;
    t[queenFirstRay] = 2 * 0.02;
    return t;
}

const EvalCase Cases[] = {
    {"InitialPosition", InitialPieces(), InitialSide(), InitialSide()},
    {"BlackKingCaptured", InitialWithoutBlackKing(), BlackWithoutKing(), InitialSide()},
    {"KingsOnly", {{B, 13, 5, 8, King}, {W, 13, 5, 1, King}}, {150.0}, {150.0}},
    {"MissingKing", {{B, 13, 5, 8, Captured}, {W, 13, 5, 1, King}}, {}, {150.0}},
    // Rook and knight in a corner of an empty board.
    {"BlackRookA1", {{B, 9, 1, 1, Rook}}, {5.5, 8 * 0.02, 1 * 0.02, 1 * 0.02, 8 * 0.02}, {}},
    {"WhiteRookH8", {{W, 16, 8, 8, Rook}}, {}, {5.5, 1 * 0.02, 8 * 0.02, 8 * 0.02, 1 * 0.02}},
    {"BlackKnightA1", {{B, 10, 1, 1, Knight}}, {3.1, 0.05, 0.05}, {}},
    // Knight on h8: (7,6) holds a White pawn (an enemy, 0.10), (6,7) its own king (nothing).
    // The pawn on (7,6) sees the knight on (8,8) (row 2) and the king on (6,7) (row 6).
    {"KnightEnemyAndOwn",
     {{B, 10, 8, 8, Knight}, {B, 13, 6, 7, King}, {W, 1, 7, 6, Pawn}},
     {3.1, 150.0, 0.10},
     {1.0, 0.04, 0.15, 0.33}},
    // A queen on d4: four straight rays, then four diagonal rays.
    {"QueenAllRays",
     {{B, 12, 4, 4, Queen}},
     {9.5, 5 * 0.02, 4 * 0.02, 4 * 0.02, 5 * 0.02, 5 * 0.03, 4 * 0.03, 4 * 0.03, 4 * 0.03},
     {}},
    // A bishop's rays stop at its own pawn (N = 1) and at an enemy pawn (N = 2).
    {"BishopRaysStopAtPieces",
     {{W, 11, 3, 1, Bishop}, {W, 4, 4, 2, Pawn}, {B, 1, 1, 3, Pawn}},
     {1.0, 0.04, 1.4},
     {1.0, 3.0, 0.04, 0.02, 1 * 0.03, 2 * 0.03, 1 * 0.03, 1 * 0.03}},
    // Captured pieces give no material, no terms, and do not block rays.
    {"CapturedPiecesIgnored",
     {{W, 9, 1, 1, Rook}, {W, 10, 2, 1, Captured}, {B, 12, 1, 5, Captured}},
     {},
     {5.5, 8 * 0.02, 1 * 0.02, 1 * 0.02, 8 * 0.02}},
    // Pawn rows on an otherwise empty board (kings have no positional terms).
    {"BlackPawnRank3", {{B, 4, 4, 3, Pawn}}, {1.0, 0.04, 1.4}, {}},
    {"WhitePawnRank6", {{W, 4, 4, 6, Pawn}}, {}, {1.0, 0.04}},
    {"BlackPawnRank2", {{B, 4, 4, 2, Pawn}}, {1.0, 0.04, 5.0}, {}},
    {"BlackPawnRank2Blocked", {{B, 4, 4, 2, Pawn}, {W, 13, 4, 1, King}}, {1.0}, {150.0}},
    {"BlackPawnRank7", {{B, 4, 4, 7, Pawn}}, {1.0, 0.04, 0.02}, {}},
    {"BlackPawnRank7FarSquareHeld",
     {{B, 4, 4, 7, Pawn}, {W, 13, 4, 5, King}},
     {1.0, 0.04},
     {150.0}},
    {"WhitePawnRank2", {{W, 4, 4, 2, Pawn}}, {}, {1.0, 0.04, 0.02}},
    // White's rows 8 and 9 test the square behind the pawn.
    {"WhitePawnRank8", {{W, 4, 4, 8, Pawn}}, {}, {1.0, 1.4}},
    {"WhitePawnRank8SquareBehindHeld", {{W, 4, 4, 8, Pawn}, {B, 13, 4, 7, King}}, {150.0}, {1.0}},
    {"WhitePawnRank7SquareAheadHeld",
     {{W, 4, 4, 7, Pawn}, {B, 13, 4, 8, King}},
     {150.0},
     {1.0, 5.0}},
    // Rows 2 to 4 and 5 to 7: enemy pieces other than pawns on the diagonals.
    {"BlackPawnRows2To4",
     {{B, 1, 4, 5, Pawn}, {W, 12, 5, 3, King}, {W, 13, 3, 3, King}},
     {1.0, 0.04, 0.15, 0.15, 1.5},
     {150.0, 150.0}},
    {"BlackPawnRows5To7",
     {{B, 1, 4, 5, Pawn}, {W, 12, 5, 4, King}, {W, 13, 3, 4, King}},
     {1.0, 0.04, 0.33, 0.33, 2.55},
     {150.0, 150.0}},
    {"WhitePawnRows2To4",
     {{W, 1, 4, 4, Pawn}, {B, 12, 5, 6, King}, {B, 13, 3, 6, King}},
     {150.0, 150.0},
     {1.0, 0.04, 0.15, 0.15, 1.5}},
    {"WhitePawnRows5To7",
     {{W, 1, 4, 4, Pawn}, {B, 12, 5, 5, King}, {B, 13, 3, 5, King}},
     {150.0, 150.0},
     {1.0, 0.04, 0.33, 0.33, 2.55}},
    {"OwnPiecesAndEnemyPawnsDoNotCount",
     {{B, 1, 3, 5, Pawn}, {B, 2, 5, 5, Pawn}, {W, 4, 4, 4, Pawn}, {B, 12, 2, 4, King}},
     {1.0, 1.0, 150.0, 0.04, 0.04},
     {1.0, 0.04}},
    // Outer files: only the inward neighbour counts; rows 4 and 7 never apply.
    {"BlackPawnFileA",
     {{B, 1, 1, 5, Pawn}, {W, 12, 2, 3, King}, {W, 13, 2, 4, King}},
     {1.0, 0.04, 0.15, 0.33},
     {150.0, 150.0}},
    {"BlackPawnFileH",
     {{B, 8, 8, 5, Pawn}, {W, 12, 7, 3, King}, {W, 13, 7, 4, King}},
     {1.0, 0.04, 0.15, 0.33},
     {150.0, 150.0}},
    {"WhitePawnFileA",
     {{W, 1, 1, 4, Pawn}, {B, 12, 2, 6, King}, {B, 13, 2, 5, King}},
     {150.0, 150.0},
     {1.0, 0.04, 0.15, 0.33}},
};

INSTANTIATE_TEST_SUITE_P(Positions, EvaluateTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return info.param.Name; });

TEST(EvaluateInitial, ScoresExactlyZero) {
    ResetProgramState();
    PlaceInitialPieces();
    SearchPieces = GamePieces;
    Evaluate();
    EXPECT_EQ(EvalScore, 0.0);
    EXPECT_EQ(BlackScore, WhiteScore);
}

TEST(EvaluateCalls, CountsEveryCallAndLeavesBoardShowingTheTable) {
    ResetProgramState();
    SetPieces(SearchPieces, {{B, 9, 1, 1, Rook}, {W, 4, 4, 2, Pawn}});
    Board[6][6] = 13;  // a stale Board is rebuilt
    const unsigned long long before = EvaluateCalls;
    Evaluate();
    const Real first = EvalScore;
    Evaluate();
    EXPECT_EQ(EvaluateCalls, before + 2);
    EXPECT_EQ(EvalScore, first);  // the totals start afresh on each call
    EXPECT_EQ(Board[6][6], 0);
    EXPECT_EQ(Board[1][1], 13);
    EXPECT_EQ(Board[4][2], 1);
    // Not part of the game's state.
    ResetProgramState();
    EXPECT_EQ(EvaluateCalls, before + 2);
}

// ---- Evaluate against the rules ---------------------------------------------
// Evaluate must give the three doubles EvaluateByRules gives, bit for bit, on
// random tables of every sort (engine_support.h).

class EvaluateAgainstRules : public ::testing::TestWithParam<Family> {};

TEST_P(EvaluateAgainstRules, SameDoublesAsTermByTerm) {
    std::mt19937 random(1234 + static_cast<int>(GetParam()));
    for (int n = 0; n < 20000; ++n) {
        const PieceTable table = RandomTable(GetParam(), random);
        ResetProgramState();
        SearchPieces = table;
        EvaluateByRules();
        const BoardGrid built = Board;
        const Real black = BlackScore, white = WhiteScore, score = EvalScore;
        ResetProgramState();
        SearchPieces = table;
        Evaluate();
        // Evaluate's own rebuild, fused with its count of material, leaves the
        // Board that BuildSearchBoard builds, border included.
        ASSERT_EQ(std::memcmp(&Board, &built, sizeof Board), 0) << "position " << n;
        ASSERT_EQ(BlackScore, black) << "position " << n;
        ASSERT_EQ(WhiteScore, white) << "position " << n;
        ASSERT_EQ(EvalScore, score) << "position " << n;
        ASSERT_TRUE(SameTable(SearchPieces, table));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, EvaluateAgainstRules,
                         ::testing::Values(Family::GameLike, Family::KingTaken, Family::AnyKinds,
                                           Family::Heavy, Family::SharedSquares),
                         FamilyName);

// Totals on both sides of 256: a side whose material stays below it but whose
// positional terms take the total past it, and one already past it.
TEST(EvaluateAgainstRules, TotalsAcross256) {
    for (int queens : {10, 11, 12, 15}) {
        ResetProgramState();
        std::vector<Placed> pieces = {{B, 13, 1, 8, King}, {W, 13, 8, 1, King}};
        for (int q = 0; q < queens; ++q)
            pieces.push_back({B, q < 12 ? q + 1 : q + 2, 1 + q % 8, 3 + q / 8 * 2, Queen});
        SetPieces(SearchPieces, pieces);
        EvaluateByRules();
        const Real black = BlackScore;
        Evaluate();
        EXPECT_EQ(BlackScore, black) << queens << " queens";
        if (queens == 11) {
            EXPECT_GE(black, 256.0);  // material 254.5, the rays take it across
        }
    }
}

}  // namespace
