// Position evaluation: material, pawn structure and piece mobility of
// SearchPieces, seen from Black's side.
//
// Every term is added to its side's total on its own, in a fixed order, so
// that the last bit of every score is the same on every run. Square tests
// past the edge read the Board's OffBoard border, which is neither empty nor
// a piece of either side, so no term needs a bounds test of its own.
//
// This runs once per leaf of the search, so it is written for speed without
// changing a single sum:
// - The two sides' totals are independent chains of additions. They are kept
//   in locals and worked on slot by slot side by side (Black's slot i, then
//   White's slot i), so that the processor adds both at once; each side's
//   own terms still come in exactly their order.
// - Where a term may or may not apply, the code mostly adds either its value
//   or +0.0 rather than branching on a square it cannot foresee. Adding +0.0
//   leaves a sum exactly as it was (the totals are never negative, so never
//   -0.0), so the result is the same to the last bit as skipping the term.
// - The material is counted, and each piece's cell noted, while the board is
//   built; squares are then reached from a piece's cell by fixed offsets.
#include "engine/evaluate.h"

#include "engine/piece_moves.h"
#include "game/position.h"

unsigned long long EvaluateCalls = 0;

namespace {

// What a BoardCode is, for the terms, looked up by code + 1 (codes -1..19).
// ClassOf replaces the range tests of the codes by one load.
enum SquareClass : uint8_t {
    EmptySquare = 1,
    WhitePiece = 2,    // 1..9
    WhiteOfficer = 4,  // 2..9, a White piece other than a pawn
    BlackPiece = 8,    // 11 and more
    BlackOfficer = 16, // 12..19
};
constexpr int CodeCount = 21;  // -1..19

struct CodeClasses {
    uint8_t Of[CodeCount];
};
constexpr CodeClasses MakeCodeClasses() {
    CodeClasses c{};
    for (int code = -1; code < CodeCount - 1; ++code) {
        uint8_t bits = 0;
        if (code == 0) bits |= EmptySquare;
        if (code >= 1 && code <= 9) bits |= WhitePiece;
        if (code >= 2 && code <= 9) bits |= WhiteOfficer;
        if (code >= 11) bits |= BlackPiece;
        if (code >= 12 && code <= 19) bits |= BlackOfficer;
        c.Of[code + 1] = bits;
    }
    return c;
}
constexpr CodeClasses Classes = MakeCodeClasses();

int ClassOf(BoardCode code) {
    return (Classes.Of + 1)[code];
}

// Material by Kind + 1: a captured piece (-1) adds +0.0, as if skipped.
constexpr Real MaterialByKind[8] = {0.0,           PieceValues[0], PieceValues[1], PieceValues[2],
                                    PieceValues[3], PieceValues[4], PieceValues[5], PieceValues[6]};

// OfficerRows: the pawn rows 2 to 7, for a pawn with an enemy officer on a
// forward diagonal square. Rare, so it may branch.
Real OfficerRows(Real score, bool right2, bool left2, bool right1, bool left1) {
    if (right2) score += 0.15;
    if (left2) score += 0.15;
    if (right2 && left2) score += 1.5;
    if (right1) score += 0.33;
    if (left1) score += 0.33;
    if (right1 && left1) score += 2.55;
    return score;
}

// The last pawn rows, 8 to 10, by rank: at most one applies to a pawn.
// Black: rank 2 and rank 3 with the square ahead empty, rank 7 with the two
// squares ahead empty. White: rank 7 and rank 8 with the square behind empty
// (not a mirror image of Black's), rank 2 with the two squares ahead empty.
constexpr Real LastRowsBlack[9] = {0.0, 0.0, 5.0, 1.4, 0.0, 0.0, 0.0, 0.02, 0.0};
constexpr Real LastRowsWhite[9] = {0.0, 0.0, 0.02, 0.0, 0.0, 0.0, 0.0, 5.0, 1.4};

// Row 1: 0.04 when the square ahead is empty.
constexpr Real AheadValue[2] = {0.0, 0.04};

// PawnTerms scores a pawn of `Side` on `at`, rank y. Black pawns advance
// towards rank 1, White pawns towards rank 8.
template <int Side>
Real PawnTerms(Real score, const BoardCode* at, int y) {
    constexpr int f = Side == BlackSide ? -1 : +1;  // one rank forward
    constexpr int enemyOfficer = Side == BlackSide ? WhiteOfficer : BlackOfficer;
    const bool ahead = at[BoardStep(0, f)] == 0;
    score += AheadValue[ahead];
    const bool right2 = ClassOf(at[BoardStep(+1, 2 * f)]) & enemyOfficer;
    const bool left2 = ClassOf(at[BoardStep(-1, 2 * f)]) & enemyOfficer;
    const bool right1 = ClassOf(at[BoardStep(+1, f)]) & enemyOfficer;
    const bool left1 = ClassOf(at[BoardStep(-1, f)]) & enemyOfficer;
    if (right2 | left2 | right1 | left1) score = OfficerRows(score, right2, left2, right1, left1);
    const bool twoAhead = ahead && at[BoardStep(0, 2 * f)] == 0;
    const bool start = y == (Side == BlackSide ? 7 : 2);
    const bool last = Side == BlackSide ? ahead : at[BoardStep(0, -1)] == 0;
    const Real bonus = (Side == BlackSide ? LastRowsBlack : LastRowsWhite)[y];
    return score + ((start ? twoAhead : last) ? bonus : 0.0);
}

// KnightSteps: the offsets in Board.Cells of the knight's eight squares, in
// their order. KnightOnBoard: for each cell, a bit for each of them that lies
// on the board; squares off the board add nothing and are not read at all
// (whether they are depends on the knight's square alone, so it is foreseen).
constexpr int KnightSteps[8] = {
    BoardStep(KnightJumps[0][0], KnightJumps[0][1]), BoardStep(KnightJumps[1][0], KnightJumps[1][1]),
    BoardStep(KnightJumps[2][0], KnightJumps[2][1]), BoardStep(KnightJumps[3][0], KnightJumps[3][1]),
    BoardStep(KnightJumps[4][0], KnightJumps[4][1]), BoardStep(KnightJumps[5][0], KnightJumps[5][1]),
    BoardStep(KnightJumps[6][0], KnightJumps[6][1]), BoardStep(KnightJumps[7][0], KnightJumps[7][1])};
struct KnightMasks {
    uint8_t Of[BoardStride * BoardStride];
};
constexpr KnightMasks MakeKnightOnBoard() {
    KnightMasks m{};
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            for (int k = 0; k < 8; ++k) {
                const int tx = x + KnightJumps[k][0], ty = y + KnightJumps[k][1];
                if (tx >= 1 && tx <= 8 && ty >= 1 && ty <= 8) m.Of[BoardIndex(x, y)] |= 1 << k;
            }
    return m;
}
constexpr KnightMasks KnightOnBoard = MakeKnightOnBoard();

// What a knight square adds, by code + 1: 0.05 empty, 0.10 an enemy piece,
// +0.0 a piece of its own side.
struct KnightValues {
    Real Of[CodeCount];
};
constexpr KnightValues MakeKnightValues(int side) {
    KnightValues v{};
    for (int code = -1; code < CodeCount - 1; ++code) {
        const int bits = Classes.Of[code + 1];
        const bool enemy = side == BlackSide ? (bits & WhitePiece) != 0 : (bits & BlackPiece) != 0;
        v.Of[code + 1] = (bits & EmptySquare) ? 0.05 : enemy ? 0.10 : 0.0;
    }
    return v;
}
constexpr KnightValues KnightSquareValues[3] = {{}, MakeKnightValues(WhiteSide),
                                                MakeKnightValues(BlackSide)};

// KnightTerms adds the knight's eight squares, in their order.
template <int Side>
Real KnightTerms(Real score, int cell) {
    const BoardCode* at = &Board.Cells[cell];
    const int onBoard = KnightOnBoard.Of[cell];
    const Real* value = KnightSquareValues[Side].Of + 1;
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k)
        if (onBoard & (1 << k)) score += value[at[KnightSteps[k]]];
    return score;
}

// A ray of N squares adds N x 0.02 (straight) or N x 0.03 (diagonal); the
// products are formed once, here, as the evaluation forms them.
struct RayValues {
    Real Of[9];  // [N], N 1..8
};
constexpr RayValues MakeRayValues(Real weight) {
    RayValues v{};
    for (int n = 1; n <= 8; ++n) v.Of[n] = n * weight;
    return v;
}
constexpr RayValues StraightRay = MakeRayValues(0.02);
constexpr RayValues DiagonalRay = MakeRayValues(0.03);

// RayTerm adds the ray's value, N counting the squares up to and including
// the first one that is occupied or off the board.
template <int Step>
Real RayTerm(Real score, const BoardCode* at, const RayValues& values) {
    int n = 1;
    for (const BoardCode* square = at + Step; *square == 0; square += Step) ++n;
    return score + values.Of[n];
}

// The straight rays of a rook or queen: towards file 8, file 1, rank 1, rank 8.
Real StraightRays(Real score, const BoardCode* at) {
    score = RayTerm<BoardStep(+1, 0)>(score, at, StraightRay);
    score = RayTerm<BoardStep(-1, 0)>(score, at, StraightRay);
    score = RayTerm<BoardStep(0, -1)>(score, at, StraightRay);
    return RayTerm<BoardStep(0, +1)>(score, at, StraightRay);
}

// The diagonal rays of a bishop or queen.
Real DiagonalRays(Real score, const BoardCode* at) {
    score = RayTerm<BoardStep(+1, +1)>(score, at, DiagonalRay);
    score = RayTerm<BoardStep(-1, +1)>(score, at, DiagonalRay);
    score = RayTerm<BoardStep(-1, -1)>(score, at, DiagonalRay);
    return RayTerm<BoardStep(+1, -1)>(score, at, DiagonalRay);
}

// PieceTerms adds a piece's positional terms: pawn or knight terms, then the
// straight rays of a rook or queen, then the diagonal rays of a bishop or
// queen. The king, a captured piece and the all-zero records before start-up
// have none. Kinds are tested by how common they are. Inlined by force: as a
// call it costs a good part of what it does.
template <int Side>
[[gnu::always_inline]] inline Real PieceTerms(Real score, int kind, int cell, int y) {
    const auto at = [cell] { return &Board.Cells[cell]; };
    if (kind == Pawn) return PawnTerms<Side>(score, at(), y);
    if (kind == Knight) return KnightTerms<Side>(score, cell);
    if (kind == Rook) return StraightRays(score, at());
    if (kind == Bishop) return DiagonalRays(score, at());
    if (kind == Queen) return DiagonalRays(StraightRays(score, at()), at());
    return score;
}

}  // namespace

void Evaluate() {
    ++EvaluateCalls;
    Real blackScore = 0.0, whiteScore = 0.0;
    // Where each piece stands, noted while the board is built.
    int cells[3][17];
    // BuildSearchBoard, counting the material of each record on the way.
    BuildBoard(SearchPieces, [&](int side, int slot, const PieceRecord& piece, int cell) {
        (side == BlackSide ? blackScore : whiteScore) += (MaterialByKind + 1)[piece.Kind];
        cells[side][slot] = cell;
    });
    const PieceRecord* black = SearchPieces[BlackSide];
    const PieceRecord* white = SearchPieces[WhiteSide];
    for (int i = 1; i <= 16; ++i) {
        blackScore = PieceTerms<BlackSide>(blackScore, black[i].Kind, cells[BlackSide][i], black[i].Y);
        whiteScore = PieceTerms<WhiteSide>(whiteScore, white[i].Kind, cells[WhiteSide][i], white[i].Y);
    }
    BlackScore = blackScore;
    WhiteScore = whiteScore;
    EvalScore = blackScore - whiteScore;
}
