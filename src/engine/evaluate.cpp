// Position evaluation: material, pawn structure and piece mobility of
// SearchPieces, seen from Black's side.
//
// Every term is added to its side's total on its own, in a fixed order, so
// that the last bit of every score is the same on every run. Square tests
// past the edge read the Board's OffBoard border, which is neither empty nor
// a piece of either side, so no term needs a bounds test of its own.
#include "engine/evaluate.h"

#include "engine/piece_moves.h"
#include "game/position.h"

unsigned long long EvaluateCalls = 0;

namespace {

// An "officer" is a piece other than a pawn: BoardCode 2..9 for White,
// 12..19 for Black.
bool IsEmpty(int x, int y) {
    return Board[x][y] == 0;
}
bool IsWhiteOfficer(int x, int y) {
    return Board[x][y] >= 2 && Board[x][y] <= 9;
}
bool IsBlackOfficer(int x, int y) {
    return Board[x][y] >= 12 && Board[x][y] <= 19;
}

// BlackPawnTerms scores a Black pawn on (x, y); it advances towards rank 1.
void BlackPawnTerms(Real& score, int x, int y) {
    if (IsEmpty(x, y - 1)) score += 0.04;
    const bool right2 = IsWhiteOfficer(x + 1, y - 2);
    const bool left2 = IsWhiteOfficer(x - 1, y - 2);
    if (right2) score += 0.15;
    if (left2) score += 0.15;
    if (right2 && left2) score += 1.5;
    const bool right1 = IsWhiteOfficer(x + 1, y - 1);
    const bool left1 = IsWhiteOfficer(x - 1, y - 1);
    if (right1) score += 0.33;
    if (left1) score += 0.33;
    if (right1 && left1) score += 2.55;
    if (y == 2 && IsEmpty(x, y - 1)) score += 5.0;
    if (y == 3 && IsEmpty(x, y - 1)) score += 1.4;
    if (y == 7 && IsEmpty(x, y - 1) && IsEmpty(x, y - 2)) score += 0.02;
}

// WhitePawnTerms scores a White pawn on (x, y); it advances towards rank 8.
// Unlike Black's, its rows 8 and 9 test the square behind it, on ranks 7 and 8.
void WhitePawnTerms(Real& score, int x, int y) {
    if (IsEmpty(x, y + 1)) score += 0.04;
    const bool right2 = IsBlackOfficer(x + 1, y + 2);
    const bool left2 = IsBlackOfficer(x - 1, y + 2);
    if (right2) score += 0.15;
    if (left2) score += 0.15;
    if (right2 && left2) score += 1.5;
    const bool right1 = IsBlackOfficer(x + 1, y + 1);
    const bool left1 = IsBlackOfficer(x - 1, y + 1);
    if (right1) score += 0.33;
    if (left1) score += 0.33;
    if (right1 && left1) score += 2.55;
    if (y == 7 && IsEmpty(x, y - 1)) score += 5.0;
    if (y == 8 && IsEmpty(x, y - 1)) score += 1.4;
    if (y == 2 && IsEmpty(x, y + 1) && IsEmpty(x, y + 2)) score += 0.02;
}

// KnightTerms adds 0.05 per empty knight square and 0.10 per enemy piece.
void KnightTerms(Real& score, int side, int x, int y) {
    for (const auto& jump : KnightJumps) {
        const BoardCode code = Board[x + jump[0]][y + jump[1]];
        const bool enemy = side == BlackSide ? (code >= 1 && code <= 9) : code >= 11;
        if (code == 0)
            score += 0.05;
        else if (enemy)
            score += 0.10;
    }
}

// RayTerm adds N x weight, N counting the squares up to and including the
// first one that is occupied or off the board.
void RayTerm(Real& score, int x, int y, int stepX, int stepY, Real weight) {
    int n = 1;
    while (Board[x + n * stepX][y + n * stepY] == 0) ++n;
    score += n * weight;
}

// PieceTerms adds a live piece's positional terms: pawn or knight terms, then
// the straight rays of a rook or queen, then the diagonal rays of a bishop or
// queen. A king has none.
void PieceTerms(Real& score, int side, const PieceRecord& piece) {
    const int x = piece.X, y = piece.Y;
    if (piece.Kind == Pawn) {
        if (side == BlackSide)
            BlackPawnTerms(score, x, y);
        else
            WhitePawnTerms(score, x, y);
    } else if (piece.Kind == Knight) {
        KnightTerms(score, side, x, y);
    }
    if (piece.Kind == Rook || piece.Kind == Queen) {
        RayTerm(score, x, y, +1, 0, 0.02);
        RayTerm(score, x, y, -1, 0, 0.02);
        RayTerm(score, x, y, 0, -1, 0.02);
        RayTerm(score, x, y, 0, +1, 0.02);
    }
    if (piece.Kind == Bishop || piece.Kind == Queen) {
        RayTerm(score, x, y, +1, +1, 0.03);
        RayTerm(score, x, y, -1, +1, 0.03);
        RayTerm(score, x, y, -1, -1, 0.03);
        RayTerm(score, x, y, +1, -1, 0.03);
    }
}

}  // namespace

void Evaluate() {
    ++EvaluateCalls;
    BlackScore = 0.0;
    WhiteScore = 0.0;
    for (int i = 1; i <= 16; ++i)
        if (SearchPieces[BlackSide][i].Kind >= 0)
            BlackScore += PieceValues[SearchPieces[BlackSide][i].Kind];
    for (int i = 1; i <= 16; ++i)
        if (SearchPieces[WhiteSide][i].Kind >= 0)
            WhiteScore += PieceValues[SearchPieces[WhiteSide][i].Kind];
    BuildSearchBoard();
    for (int i = 1; i <= 16; ++i)
        if (SearchPieces[BlackSide][i].Kind >= 0)
            PieceTerms(BlackScore, BlackSide, SearchPieces[BlackSide][i]);
    for (int i = 1; i <= 16; ++i)
        if (SearchPieces[WhiteSide][i].Kind >= 0)
            PieceTerms(WhiteScore, WhiteSide, SearchPieces[WhiteSide][i]);
    EvalScore = BlackScore - WhiteScore;
}
