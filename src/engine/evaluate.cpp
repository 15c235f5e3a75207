// Position evaluation: material, pawn structure and piece mobility of
// SearchPieces, seen from Black's side.
//
// Each side's total is its material, slot by slot, then the positional terms
// of its pieces in slot order, every term added on its own, so that the last
// bit of every score is fixed. Evaluate runs once per leaf of the search, so
// it reaches that same double by a faster road wherever it can:
//
// - Once a side's material total has reached 128 (its king's 150 sees to
//   that), all the sums that follow lie in [128, 256), as long as the final
//   one does, since no term is negative. There the doubles are the multiples
//   of 2^-45, so adding a term moves the sum by that term rounded to a
//   multiple of 2^-45, whatever the sum (no term lies exactly halfway between
//   two, which the tables check as they are built). Counted in units of
//   2^-45, the additions are exact integer additions, which may be done in
//   any order, and the total is the double the additions one by one give.
// - In any order, the terms can be counted for many pieces at once: the
//   squares of each kind of piece of each side are kept as 64-bit sets, and
//   "pawns with the square ahead empty" is a shift and a mask, the term
//   that many times its value.
//
// A side that ends below 128 (its king taken) or at 256 or more, and a table
// with two live pieces on one square (never the case in a game), are added
// up the plain way: in doubles, term by term, reading the Board.
#include "engine/evaluate.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/piece_moves.h"
#include "state/position.h"

unsigned long long EvaluateCalls = 0;

namespace {

// The terms, each as the evaluation adds it: pawn rows 1 to 10, the squares
// a knight reaches, and the weight of a ray square.
namespace Terms {
constexpr Real Row1 = 0.04, Row2or3 = 0.15, Row4 = 1.5, Row5or6 = 0.33, Row7 = 2.55, Row8 = 5.0,
               Row9 = 1.4, Row10 = 0.02;
constexpr Real KnightEmpty = 0.05, KnightEnemy = 0.10;
constexpr Real Straight = 0.02, Diagonal = 0.03;
}  // namespace Terms

// ---- Sets of squares -------------------------------------------------------

// Sets of squares: bit (X - 1) * 8 + (Y - 1), so that each file is one byte,
// rank 1 its lowest bit.
using Squares = uint64_t;
constexpr Squares Rank1 = 0x0101010101010101;
constexpr Squares RankOf(int y) {
    return Rank1 << (y - 1);
}
constexpr int SquareOf(int x, int y) {
    return (x - 1) * 8 + (y - 1);
}

// Count: the number of squares in a set.
[[gnu::always_inline]] inline int Count(Squares s) {
    return __builtin_popcountll(s);
}
// LowestSquare: the lowest square of a set that is not empty.
int LowestSquare(Squares s) {
    return __builtin_ctzll(s);
}

// The tables of the evaluation, in one place so that one base address
// reaches them all. By kind, the material values; by cell of the Board, its
// square as a set (none for the border). Per square: the knight's squares on
// the board; the squares of the diagonal (X+k, Y+k) and of the anti-diagonal
// (X-k, Y+k) through it. By side and cell, the forward diagonal squares of
// the pawn rows 2 to 7 that lie on the board.
struct SquareTables {
    Real Material[8];
    Squares OfCell[BoardStride * BoardStride];
    Squares PawnNear[3][BoardStride * BoardStride];
    Squares KnightTargets[64];
    Squares Diagonal[64], AntiDiagonal[64];
    // Where the lines through each square begin in a (position << 8) | line
    // table, with the ranks a diagonal does not reach on the board already
    // set as occupied: the line's byte is then added in by an OR.
    uint16_t RankAt[64], FileAt[64], DiagonalAt[64], AntiDiagonalAt[64];
};
constexpr bool OnBoard(int x, int y) {
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}
constexpr SquareTables MakeSquareTables() {
    SquareTables t{};
    for (int kind = 0; kind <= 6; ++kind) t.Material[kind] = PieceValues[kind];
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const int s = SquareOf(x, y);
            t.OfCell[BoardIndex(x, y)] = Squares{1} << s;
            for (int side : {WhiteSide, BlackSide})
                for (int dx : {-1, +1})
                    for (int dy : {1, 2}) {
                        const int tx = x + dx, ty = y + (side == BlackSide ? -dy : dy);
                        if (OnBoard(tx, ty))
                            t.PawnNear[side][BoardIndex(x, y)] |= Squares{1} << SquareOf(tx, ty);
                    }
            for (const auto& jump : KnightJumps)
                if (OnBoard(x + jump[0], y + jump[1]))
                    t.KnightTargets[s] |= Squares{1} << SquareOf(x + jump[0], y + jump[1]);
            int diagonalRanks = 0, antiRanks = 0;
            for (int k = -7; k <= 7; ++k) {
                if (OnBoard(x + k, y + k)) {
                    t.Diagonal[s] |= Squares{1} << SquareOf(x + k, y + k);
                    diagonalRanks |= 1 << (y + k - 1);
                }
                if (OnBoard(x - k, y + k)) {
                    t.AntiDiagonal[s] |= Squares{1} << SquareOf(x - k, y + k);
                    antiRanks |= 1 << (y + k - 1);
                }
            }
            t.RankAt[s] = static_cast<uint16_t>((x - 1) << 8);
            t.FileAt[s] = static_cast<uint16_t>((y - 1) << 8);
            t.DiagonalAt[s] = static_cast<uint16_t>((y - 1) << 8 | (~diagonalRanks & 0xff));
            t.AntiDiagonalAt[s] = static_cast<uint16_t>((y - 1) << 8 | (~antiRanks & 0xff));
        }
    }
    return t;
}
constexpr SquareTables Tables = MakeSquareTables();

// A line (a file, a rank or a diagonal) as a byte, a bit per square in the
// order of the line, with the positions it does not reach on the board set
// as if occupied. RayLengths.Up[(p << 8) | line]: N for the ray from position p
// towards the higher positions; Down towards the lower ones.
struct RayLengths {
    uint8_t Up[8 * 256];  // [(p << 8) | line]
    uint8_t Down[8 * 256];
};
constexpr RayLengths MakeRayLengths() {
    RayLengths r{};
    for (int p = 0; p < 8; ++p) {
        for (int line = 0; line < 256; ++line) {
            int up = 1, down = 1;
            while (p + up <= 7 && !(line & (1 << (p + up)))) ++up;
            while (p - down >= 0 && !(line & (1 << (p - down)))) ++down;
            r.Up[p << 8 | line] = static_cast<uint8_t>(up);
            r.Down[p << 8 | line] = static_cast<uint8_t>(down);
        }
    }
    return r;
}
constexpr RayLengths Rays = MakeRayLengths();

// The lines through square s as bytes: the file by rank, the rank by file,
// the two diagonals by rank.
int FileLine(Squares occupied, int s) {
    return static_cast<int>((occupied >> (s & ~7)) & 0xff);
}
int RankLine(Squares occupied, int s) {
    // Bit 8 * f of the shifted set moves to bit 56 + f; no two products meet.
    return static_cast<int>((((occupied >> (s & 7)) & Rank1) * 0x0102040810204080) >> 56);
}
int DiagonalBits(Squares squares) {
    // One square per file: the sum of the eight file bytes is their OR.
    return static_cast<int>((squares * Rank1) >> 56);
}
// The four lines through square s as indexes (p << 8) | line into the ray
// tables, the piece's position p on the line included.
int RankIndex(Squares occupied, int s) {
    return Tables.RankAt[s] | RankLine(occupied, s);
}
int FileIndex(Squares occupied, int s) {
    return Tables.FileAt[s] | FileLine(occupied, s);
}
int DiagonalIndex(Squares occupied, int s) {
    return Tables.DiagonalAt[s] | DiagonalBits(occupied & Tables.Diagonal[s]);
}
int AntiDiagonalIndex(Squares occupied, int s) {
    return Tables.AntiDiagonalAt[s] | DiagonalBits(occupied & Tables.AntiDiagonal[s]);
}

// ---- Term by term, in doubles ---------------------------------------------
// Square tests past the edge read the Board's OffBoard border, two squares
// wide, which is neither empty nor a piece of either side.

bool IsWhiteOfficer(BoardCode code) {
    return code >= 2 && code <= 9;
}
bool IsBlackOfficer(BoardCode code) {
    return code >= 12 && code <= 19;
}

// OfficerRows: the pawn rows 2 to 7, for a pawn with an enemy piece on a
// forward diagonal square. Rare, so it may branch.
template <int Side>
Real OfficerRows(Real score, const BoardCode* at) {
    constexpr int f = Side == BlackSide ? -1 : +1;  // one rank forward
    const auto officer = Side == BlackSide ? IsWhiteOfficer : IsBlackOfficer;
    const bool right2 = officer(at[BoardStep(+1, 2 * f)]),
               left2 = officer(at[BoardStep(-1, 2 * f)]);
    const bool right1 = officer(at[BoardStep(+1, f)]), left1 = officer(at[BoardStep(-1, f)]);
    if (right2) score += Terms::Row2or3;
    if (left2) score += Terms::Row2or3;
    if (right2 && left2) score += Terms::Row4;
    if (right1) score += Terms::Row5or6;
    if (left1) score += Terms::Row5or6;
    if (right1 && left1) score += Terms::Row7;
    return score;
}

// The pawn rows 8 to 10, [side][applies][rank]: at most one applies to a
// pawn, and adds +0.0, the same sum as nothing, where its condition fails.
// Black: rank 2 and rank 3 with the square ahead empty, rank 7 with the two
// squares ahead empty. White: rank 7 and rank 8 with the square behind empty
// (not a mirror image of Black's), rank 2 with the two squares ahead empty.
constexpr Real LastRows[3][2][9] = {
    {},
    {{}, {0.0, 0.0, Terms::Row10, 0.0, 0.0, 0.0, 0.0, Terms::Row8, Terms::Row9}},
    {{}, {0.0, 0.0, Terms::Row8, Terms::Row9, 0.0, 0.0, 0.0, Terms::Row10, 0.0}}};
constexpr Real AheadValue[2] = {0.0, Terms::Row1};

// PawnTerms adds the ten pawn rows for a pawn of `Side` on cell `cell`, rank
// y; `enemies` are the squares of the other side's pieces. Black pawns
// advance towards rank 1, White pawns towards rank 8.
template <int Side>
Real PawnTerms(Real score, std::ptrdiff_t cell, int y, Squares enemies) {
    constexpr int f = Side == BlackSide ? -1 : +1;
    const BoardCode* at = &Board.Cells[cell];
    const bool ahead = at[BoardStep(0, f)] == 0;
    score += AheadValue[ahead];
    if (Tables.PawnNear[Side][cell] & enemies) score = OfficerRows<Side>(score, at);
    const bool start = y == (Side == BlackSide ? 7 : 2);
    const bool last = Side == BlackSide ? ahead : at[BoardStep(0, -1)] == 0;
    const bool twoAhead = ahead & (at[BoardStep(0, 2 * f)] == 0);
    return score + LastRows[Side][start ? twoAhead : last][y];
}

// KnightSteps: the offsets in Board.Cells of the knight's eight squares, in
// their order. KnightValues[side][code + 1]: what such a square adds, 0.05
// empty, 0.10 an enemy piece, +0.0 a piece of the knight's side or the border
// (the same sum as skipping the square).
constexpr int KnightSteps[8] = {BoardStep(KnightJumps[0][0], KnightJumps[0][1]),
                                BoardStep(KnightJumps[1][0], KnightJumps[1][1]),
                                BoardStep(KnightJumps[2][0], KnightJumps[2][1]),
                                BoardStep(KnightJumps[3][0], KnightJumps[3][1]),
                                BoardStep(KnightJumps[4][0], KnightJumps[4][1]),
                                BoardStep(KnightJumps[5][0], KnightJumps[5][1]),
                                BoardStep(KnightJumps[6][0], KnightJumps[6][1]),
                                BoardStep(KnightJumps[7][0], KnightJumps[7][1])};
struct KnightSquareValues {
    Real Of[3][21];  // codes -1..19
};
constexpr KnightSquareValues MakeKnightValues() {
    KnightSquareValues v{};
    for (int code = -1; code <= 19; ++code) {
        v.Of[WhiteSide][code + 1] = code == 0    ? Terms::KnightEmpty
                                    : code >= 11 ? Terms::KnightEnemy
                                                 : 0.0;
        v.Of[BlackSide][code + 1] = code == 0                ? Terms::KnightEmpty
                                    : code >= 1 && code <= 9 ? Terms::KnightEnemy
                                                             : 0.0;
    }
    return v;
}
constexpr KnightSquareValues KnightValues = MakeKnightValues();

template <int Side>
Real KnightTerms(Real score, std::ptrdiff_t cell) {
    const BoardCode* at = &Board.Cells[cell];
    const Real* value = KnightValues.Of[Side] + 1;
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) score += value[at[KnightSteps[k]]];
    return score;
}

// Ray values N x 0.02 (straight) and N x 0.03 (diagonal), [N] for N 1..8.
struct RayValues {
    Real Of[9];
};
constexpr RayValues MakeRayValues(Real weight) {
    RayValues v{};
    for (int n = 1; n <= 8; ++n) v.Of[n] = n * weight;
    return v;
}
constexpr RayValues StraightRay = MakeRayValues(Terms::Straight),
                    DiagonalRay = MakeRayValues(Terms::Diagonal);

// The straight rays of a rook or queen on square s: towards file 8, file 1,
// rank 1, rank 8.
Real StraightRays(Real score, Squares occupied, int s) {
    const int rank = RankIndex(occupied, s), file = FileIndex(occupied, s);
    score += StraightRay.Of[Rays.Up[rank]];
    score += StraightRay.Of[Rays.Down[rank]];
    score += StraightRay.Of[Rays.Down[file]];
    return score + StraightRay.Of[Rays.Up[file]];
}

// The diagonal rays of a bishop or queen on square s: (X+N, Y+N), (X-N,
// Y+N), (X-N, Y-N), (X+N, Y-N).
Real DiagonalRays(Real score, Squares occupied, int s) {
    const int diagonal = DiagonalIndex(occupied, s), anti = AntiDiagonalIndex(occupied, s);
    score += DiagonalRay.Of[Rays.Up[diagonal]];
    score += DiagonalRay.Of[Rays.Up[anti]];
    score += DiagonalRay.Of[Rays.Down[diagonal]];
    return score + DiagonalRay.Of[Rays.Down[anti]];
}

// PieceTerms adds a piece's positional terms: pawn or knight terms, then the
// straight rays of a rook or queen, then the diagonal rays of a bishop or
// queen. Kings, captured pieces and the all-zero records before start-up
// have none.
template <int Side>
Real PieceTerms(Real score, const PieceRecord& piece, Squares occupied, Squares enemies) {
    const int kind = piece.Kind;
    if (kind < Pawn || kind > Queen) return score;
    const std::ptrdiff_t cell = BoardIndex(piece.X, piece.Y);
    const int s = SquareOf(piece.X, piece.Y);
    if (kind == Pawn) return PawnTerms<Side>(score, cell, piece.Y, enemies);
    if (kind == Knight) return KnightTerms<Side>(score, cell);
    if (kind != Bishop) score = StraightRays(score, occupied, s);
    if (kind != Rook) score = DiagonalRays(score, occupied, s);
    return score;
}

// TermByTerm: the side's positional terms added to its material, slot by
// slot. `occupied` are all the pieces' squares, `enemies` the other side's.
template <int Side>
[[gnu::noinline]] Real TermByTerm(Real material, Squares occupied, Squares enemies) {
    Real score = material;
    for (int slot = 1; slot <= 16; ++slot)
        score = PieceTerms<Side>(score, SearchPieces[Side][slot], occupied, enemies);
    return score;
}

// ---- In units of 2^-45 ----------------------------------------------------
using Units = int64_t;
constexpr Real UnitsFloor = 128.0;  // a material total from which a side is counted in Units
constexpr Real UnitsCeiling = 256.0;
constexpr Real UnitsPerOne = 0x1p45;
constexpr Units UnitsLimit = Units{1} << 53;  // 256 in Units

// ToUnits: a term as the whole number of Units it moves a sum in [128, 256).
// A term exactly halfway would move it up or down by the sum's last bit; none
// is, and one that were would stop the build here (the tables are constexpr).
constexpr Units ToUnits(Real term) {
    const Real scaled = term * UnitsPerOne;  // exact: a power of two
    const auto whole = static_cast<Units>(scaled);
    const Real fraction = scaled - static_cast<Real>(whole);
    if (fraction == 0.5) throw "a term halfway between two multiples of 2^-45";
    return whole + (fraction > 0.5 ? 1 : 0);
}
constexpr Units Ahead = ToUnits(Terms::Row1), Row2or3 = ToUnits(Terms::Row2or3),
                Row4 = ToUnits(Terms::Row4), Row5or6 = ToUnits(Terms::Row5or6),
                Row7 = ToUnits(Terms::Row7), Row8 = ToUnits(Terms::Row8),
                Row9 = ToUnits(Terms::Row9), Row10 = ToUnits(Terms::Row10),
                KnightEmpty = ToUnits(Terms::KnightEmpty),
                KnightEnemy = ToUnits(Terms::KnightEnemy);

// LineUnits.At[(p << 8) | line]: what the two rays of a piece at position p
// of a line add, one towards each end: N x weight each, the product formed
// as a double, then counted in Units.
struct LineUnits {
    Units At[8 * 256];
};
constexpr LineUnits MakeLineUnits(Real weight) {
    LineUnits t{};
    for (int i = 0; i < 8 * 256; ++i)
        t.At[i] = ToUnits(Rays.Up[i] * weight) + ToUnits(Rays.Down[i] * weight);
    return t;
}
constexpr LineUnits StraightLines = MakeLineUnits(Terms::Straight);
constexpr LineUnits DiagonalLines = MakeLineUnits(Terms::Diagonal);

// The squares of one side's pieces, by kind.
struct SidePieces {
    Squares OfKind[8];  // [kind 1..6]
    Squares All() const {
        return OfKind[Pawn] | OfKind[Knight] | OfKind[Rook] | OfKind[Bishop] | OfKind[Queen] |
               OfKind[King];
    }
};

// PawnUnits: the ten pawn rows for all the pawns of a side at once.
// `empty` are the empty squares, `enemyOfficers` the other side's pieces
// other than pawns.
template <int Side>
[[gnu::always_inline]] inline Units PawnUnits(Squares pawns, Squares empty, Squares enemyOfficers) {
    constexpr Squares AtLeast2 = ~RankOf(1), AtLeast3 = ~(RankOf(1) | RankOf(2));
    constexpr Squares AtMost7 = ~RankOf(8), AtMost6 = ~(RankOf(7) | RankOf(8));
    Units units = 0;
    // For a pawn on bit s, the square (X + dx, Y + dy) is bit s + 8 dx + dy.
    // A shift that carries a bit past the end of a file into the next is
    // undone by the rank masks; one past file 1 or file 8 leaves the set.
    Squares ahead, right2, left2, right1, left1;
    if constexpr (Side == BlackSide) {
        ahead = pawns & (empty << 1) & AtLeast2;
        right2 = pawns & (enemyOfficers >> 6) & AtLeast3;  // (X+1, Y-2)
        left2 = pawns & (enemyOfficers << 10) & AtLeast3;  // (X-1, Y-2)
        right1 = pawns & (enemyOfficers >> 7) & AtLeast2;  // (X+1, Y-1)
        left1 = pawns & (enemyOfficers << 9) & AtLeast2;   // (X-1, Y-1)
    } else {
        ahead = pawns & (empty >> 1) & AtMost7;
        right2 = pawns & (enemyOfficers >> 10) & AtMost6;  // (X+1, Y+2)
        left2 = pawns & (enemyOfficers << 6) & AtMost6;    // (X-1, Y+2)
        right1 = pawns & (enemyOfficers >> 9) & AtMost7;   // (X+1, Y+1)
        left1 = pawns & (enemyOfficers << 7) & AtMost7;    // (X-1, Y+1)
    }
    units += Count(ahead) * Ahead;
    if (right2 | left2 | right1 | left1) {
        units += (Count(right2) + Count(left2)) * Row2or3 + Count(right2 & left2) * Row4;
        units += (Count(right1) + Count(left1)) * Row5or6 + Count(right1 & left1) * Row7;
    }
    if constexpr (Side == BlackSide) {
        units += Count(ahead & RankOf(2)) * Row8 + Count(ahead & RankOf(3)) * Row9;
        units += Count(ahead & RankOf(7) & (empty << 2)) * Row10;
    } else {
        const Squares behind = pawns & (empty << 1) & AtLeast2;
        units += Count(behind & RankOf(7)) * Row8 + Count(behind & RankOf(8)) * Row9;
        units += Count(ahead & RankOf(2) & (empty >> 2)) * Row10;
    }
    return units;
}

// PositionalUnits: all the positional terms of one side.
template <int Side>
[[gnu::always_inline]] inline Units PositionalUnits(const SidePieces& own,
                                                    const SidePieces& enemy) {
    const Squares enemies = enemy.All();
    const Squares occupied = own.All() | enemies;
    const Squares empty = ~occupied;
    Units units = PawnUnits<Side>(own.OfKind[Pawn], empty, enemies & ~enemy.OfKind[Pawn]);
    for (Squares knights = own.OfKind[Knight]; knights; knights &= knights - 1) {
        const Squares targets = Tables.KnightTargets[LowestSquare(knights)];
        units += Count(targets & empty) * KnightEmpty + Count(targets & enemies) * KnightEnemy;
    }
    for (Squares straight = own.OfKind[Rook] | own.OfKind[Queen]; straight;
         straight &= straight - 1) {
        const int s = LowestSquare(straight);
        units +=
            StraightLines.At[RankIndex(occupied, s)] + StraightLines.At[FileIndex(occupied, s)];
    }
    for (Squares diagonal = own.OfKind[Bishop] | own.OfKind[Queen]; diagonal;
         diagonal &= diagonal - 1) {
        const int s = LowestSquare(diagonal);
        units += DiagonalLines.At[DiagonalIndex(occupied, s)] +
                 DiagonalLines.At[AntiDiagonalIndex(occupied, s)];
    }
    return units;
}

// SideTotal: the side's material plus its positional terms, in Units where
// they give the same double, else term by term.
template <int Side>
[[gnu::always_inline]] inline Real SideTotal(Real material, const SidePieces& own,
                                             const SidePieces& enemy, bool oneToASquare) {
    if (oneToASquare && material >= UnitsFloor && material < UnitsCeiling) {
        // Exact: a double in [128, 256) is a whole number of Units.
        const Units total =
            static_cast<Units>(material * UnitsPerOne) + PositionalUnits<Side>(own, enemy);
        if (total < UnitsLimit) return static_cast<Real>(total) / UnitsPerOne;
    }
    return TermByTerm<Side>(material, own.All() | enemy.All(), enemy.All());
}

// BuildBoardNoting is BuildSearchBoard with a look at every piece it marks:
// every square 0, then for slot 1..16 and, within a slot, White then Black,
// each piece whose Kind is above 0 writes its code, and `visit(side, record,
// cell)` is called for it with the index in Board.Cells of its square. It
// runs once per evaluated position, so it is written to be cheap: the border
// is never written, only the 64 squares are cleared, and the loops are
// unrolled. A test holds it to BuildSearchBoard's Board.
template <typename Visit>
[[gnu::always_inline]] inline void BuildBoardNoting(Visit visit) {
#pragma GCC unroll 8
    for (int x = 1; x <= 8; ++x)
#pragma GCC unroll 8
        for (int y = 1; y <= 8; ++y) Board[x][y] = 0;
#pragma GCC unroll 16
    for (int i = 1; i <= 16; ++i) {
        const PieceRecord& white = SearchPieces[WhiteSide][i];
        const std::ptrdiff_t whiteCell = BoardIndex(white.X, white.Y);
        if (white.Kind > 0) {
            Board.Cells[whiteCell] = white.Kind;
            visit(WhiteSide, white, whiteCell);
        }
        const PieceRecord& black = SearchPieces[BlackSide][i];
        const std::ptrdiff_t blackCell = BoardIndex(black.X, black.Y);
        if (black.Kind > 0) {
            Board.Cells[blackCell] = static_cast<BoardCode>(black.Kind + 10);
            visit(BlackSide, black, blackCell);
        }
    }
}

// EvaluatePosition is Evaluate's work, written once and built into each
// version below.
[[gnu::always_inline]] inline void EvaluatePosition() {
    // BuildSearchBoard, adding up each side's material slot by slot on the
    // way and noting where its pieces stand. Captured pieces (Kind -1) and
    // the all-zero records before start-up (Kind 0, worth 0.0) add nothing
    // and are not visited.
    Real blackMaterial = 0.0, whiteMaterial = 0.0;
    SidePieces black{}, white{};
    int pieces = 0;
    BuildBoardNoting([&](int side, const PieceRecord& piece, std::ptrdiff_t cell) {
        (side == BlackSide ? blackMaterial : whiteMaterial) += Tables.Material[piece.Kind];
        (side == BlackSide ? black : white).OfKind[piece.Kind] |= Tables.OfCell[cell];
        ++pieces;
    });
    const bool oneToASquare = Count(black.All() | white.All()) == pieces;
    BlackScore = SideTotal<BlackSide>(blackMaterial, black, white, oneToASquare);
    WhiteScore = SideTotal<WhiteSide>(whiteMaterial, white, black, oneToASquare);
    EvalScore = BlackScore - WhiteScore;
}

#if defined(__x86_64__) || defined(__i386__)
// Most x86 processors count the squares of a set in one instruction, which
// the baseline instruction set the program is built for leaves out; so the
// work is built twice, once with that instruction, and each call takes the
// version the processor runs.
[[gnu::target("popcnt")]] void EvaluateCountingAtOnce() {
    EvaluatePosition();
}
void EvaluateCountingBySteps() {
    EvaluatePosition();
}
const bool ProcessorCounts = (__builtin_cpu_init(), __builtin_cpu_supports("popcnt"));
#endif

}  // namespace

void Evaluate() {
    ++EvaluateCalls;
#if defined(__x86_64__) || defined(__i386__)
    if (ProcessorCounts)
        EvaluateCountingAtOnce();
    else
        EvaluateCountingBySteps();
#else
    EvaluatePosition();
#endif
}
