// The evaluation as the rules read: each side's material, then the pawn,
// knight and ray terms of its pieces, every term added on its own in this
// order, so that the last bit of every score is fixed. This is the
// definition; Evaluate (evaluate_fast.cpp) is the same function made fast.
//
// Square tests read Board. A square off the board reads the border's
// OffBoard, which is neither empty nor a piece of either side, so a term
// whose square lies off the board adds nothing.
#include "engine/evaluate.h"
#include "engine/evaluate_terms.h"
#include "engine/piece_moves.h"
#include "state/position.h"

namespace {

bool IsEmpty(int x, int y) {
    return Board[x][y] == 0;
}
// A piece of `side`: White 1..9, Black 11 and above.
bool IsPieceOf(int side, int x, int y) {
    const BoardCode code = Board[x][y];
    return side == WhiteSide ? code >= 1 && code <= 9 : code >= 11;
}
// An officer is a piece other than a pawn: White 2..9, Black 12..19.
bool IsOfficerOf(int side, int x, int y) {
    const BoardCode code = Board[x][y];
    return side == WhiteSide ? code >= 2 && code <= 9 : code >= 12 && code <= 19;
}

// Material: every piece of the side that is not captured, slot by slot.
Real Material(int side) {
    Real total = 0.0;
    for (int slot = 1; slot <= 16; ++slot) {
        const int kind = SearchPieces[side][slot].Kind;
        if (kind >= 0) total += PieceValues[kind];
    }
    return total;
}

// The pawn on (x, y). A Black pawn advances towards rank 1, a White one
// towards rank 8: `ahead` is one rank forward.
Real PawnTerms(int side, int x, int y, Real total) {
    const int enemy = side == BlackSide ? WhiteSide : BlackSide;
    const int ahead = side == BlackSide ? -1 : +1;
    // 1: the square ahead is empty.
    if (IsEmpty(x, y + ahead)) total += Terms::PawnAheadEmpty;
    // 2 to 4: enemy officers it would attack after one step.
    const bool eyesUp = IsOfficerOf(enemy, x + 1, y + 2 * ahead);
    const bool eyesDown = IsOfficerOf(enemy, x - 1, y + 2 * ahead);
    if (eyesUp) total += Terms::PawnEyesOfficer;
    if (eyesDown) total += Terms::PawnEyesOfficer;
    if (eyesUp && eyesDown) total += Terms::PawnEyesTwoOfficers;
    // 5 to 7: enemy officers it attacks.
    const bool attacksUp = IsOfficerOf(enemy, x + 1, y + ahead);
    const bool attacksDown = IsOfficerOf(enemy, x - 1, y + ahead);
    if (attacksUp) total += Terms::PawnAttacksOfficer;
    if (attacksDown) total += Terms::PawnAttacksOfficer;
    if (attacksUp && attacksDown) total += Terms::PawnForksTwoOfficers;
    // 8 to 10: near the last rank, and the double step open. White's rows 8
    // and 9 test the square on rank y - 1, as Black's do: for White it is the
    // square behind the pawn.
    if (side == BlackSide) {
        if (y == 2 && IsEmpty(x, y - 1)) total += Terms::PawnOneFromLastRank;
        if (y == 3 && IsEmpty(x, y - 1)) total += Terms::PawnTwoFromLastRank;
        if (y == 7 && IsEmpty(x, y - 1) && IsEmpty(x, y - 2)) total += Terms::PawnDoubleStepOpen;
    } else {
        if (y == 7 && IsEmpty(x, y - 1)) total += Terms::PawnOneFromLastRank;
        if (y == 8 && IsEmpty(x, y - 1)) total += Terms::PawnTwoFromLastRank;
        if (y == 2 && IsEmpty(x, y + 1) && IsEmpty(x, y + 2)) total += Terms::PawnDoubleStepOpen;
    }
    return total;
}

// The knight on (x, y): each of its eight squares, in the order of the
// moves, adds when it is empty or holds an enemy piece of any kind.
Real KnightTerms(int side, int x, int y, Real total) {
    const int enemy = side == BlackSide ? WhiteSide : BlackSide;
    for (const auto& jump : KnightJumps) {
        const int tx = x + jump[0], ty = y + jump[1];
        if (IsEmpty(tx, ty))
            total += Terms::KnightEmpty;
        else if (IsPieceOf(enemy, tx, ty))
            total += Terms::KnightEnemy;
    }
    return total;
}

// A ray from (x, y) with step (dx, dy): N counts up to the first square off
// the board or held by a piece of either side, and adds N times the weight.
Real Ray(int x, int y, int dx, int dy, Real weight, Real total) {
    int n = 1;
    while (IsEmpty(x + n * dx, y + n * dy)) ++n;
    return total + n * weight;
}

// A piece's terms: a pawn's or a knight's; a rook's or queen's four straight
// rays; a bishop's or queen's four diagonal rays. A king has none.
Real PieceTerms(int side, const PieceRecord& piece, Real total) {
    const int x = piece.X, y = piece.Y, kind = piece.Kind;
    if (kind == Pawn) total = PawnTerms(side, x, y, total);
    if (kind == Knight) total = KnightTerms(side, x, y, total);
    if (kind == Rook || kind == Queen) {
        total = Ray(x, y, +1, 0, Terms::StraightStep, total);  // towards file 8
        total = Ray(x, y, -1, 0, Terms::StraightStep, total);  // towards file 1
        total = Ray(x, y, 0, -1, Terms::StraightStep, total);  // towards rank 1
        total = Ray(x, y, 0, +1, Terms::StraightStep, total);  // towards rank 8
    }
    if (kind == Bishop || kind == Queen) {
        total = Ray(x, y, +1, +1, Terms::DiagonalStep, total);
        total = Ray(x, y, -1, +1, Terms::DiagonalStep, total);
        total = Ray(x, y, -1, -1, Terms::DiagonalStep, total);
        total = Ray(x, y, +1, -1, Terms::DiagonalStep, total);
    }
    return total;
}

// SideTerms: every piece's terms, slot by slot. (Built whole for each side:
// the fast version calls it at every leaf where a king has been taken.)
template <int Side>
[[gnu::flatten]] Real SideTerms(Real total) {
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord& piece = SearchPieces[Side][slot];
        if (piece.Kind < Pawn || piece.Kind == King) continue;  // no terms at all
        total = PieceTerms(Side, piece, total);
    }
    return total;
}

}  // namespace

Real PositionalTermsByRules(int side, Real total) {
    return side == BlackSide ? SideTerms<BlackSide>(total) : SideTerms<WhiteSide>(total);
}

void EvaluateByRules() {
    BlackScore = Material(BlackSide);
    WhiteScore = Material(WhiteSide);
    BuildSearchBoard();
    BlackScore = PositionalTermsByRules(BlackSide, BlackScore);
    WhiteScore = PositionalTermsByRules(WhiteSide, WhiteScore);
    EvalScore = BlackScore - WhiteScore;
}
