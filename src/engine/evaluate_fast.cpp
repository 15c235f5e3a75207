// Evaluate: EvaluateByRules (evaluate_rules.cpp) made fast. It is the same
// function, giving the same three doubles to the last bit (a test holds the
// two together on many thousands of tables); it runs once per leaf of the
// search, so it reaches those doubles by a faster road wherever it can:
//
// - Once a side's material total has reached 128 (its king's 150 sees to
//   that), all the sums that follow lie in [128, 256), as long as the final
//   one does, since no term is negative. There the doubles are the multiples
//   of 2^-45, so adding a term moves the sum by that term rounded to a
//   multiple of 2^-45, whatever the sum (no term lies exactly halfway
//   between two). Counted in units of 2^-45, the additions are exact integer
//   additions, which may be done in any order, and the total is the double
//   the additions one by one give.
// - In any order, the terms can be counted for many pieces at once: the
//   squares of each kind of piece of each side are kept as 64-bit sets, and
//   "pawns with the square ahead empty" is a shift and a mask, the term
//   that many times its value.
//
// - The same holds in every binade [2^k, 2^(k+1)), in units of 2^(k-52): a
//   side whose king is taken (its material below 128) is counted in the units
//   of its material's binade when its total stays in that binade and it
//   collects no term that lies halfway between two of those units.
//
// A side whose total leaves its material's binade, one below 1, and a table
// with two live pieces on one square (never the case in a game), are added
// up by the rules themselves (PositionalTermsByRules).
//
// What the faster road rests on is checked by the build (the static_asserts
// below): no term is negative; none lies halfway between two multiples of
// 2^-45; the king alone takes a side's material to 128; [128, 256) is one
// binade of IEEE doubles, rounded to nearest, with a spacing of 2^-45; a
// total below 256 is fewer Units than a double holds exactly, and no side's
// count overflows; and each trick on sets of squares gives, on every square,
// what reading the squares one by one gives.
//
// Its companions: search_board.h, the rebuild of Board it fuses with its count
// of material, and the Boards it reads kept in ProgramState.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "engine/evaluate.h"
#include "engine/evaluate_terms.h"
#include "engine/piece_moves.h"
#include "engine/search_board.h"
#include "state/position.h"

unsigned long long EvaluateCalls = 0;

namespace {

constexpr Real AllTerms[] = {
    Terms::PawnAheadEmpty,      Terms::PawnEyesOfficer,      Terms::PawnEyesTwoOfficers,
    Terms::PawnAttacksOfficer,  Terms::PawnForksTwoOfficers, Terms::PawnOneFromLastRank,
    Terms::PawnTwoFromLastRank, Terms::PawnDoubleStepOpen,   Terms::KnightEmpty,
    Terms::KnightEnemy,         Terms::StraightStep,         Terms::DiagonalStep};
constexpr bool NoTermNegative() {
    for (Real term : AllTerms)
        if (!(term >= 0.0)) return false;
    return true;
}
// A sum only grows: every partial sum of a side lies between its material and
// its total. (A ray adds N x step with N from 1 to 8, so it is no less.)
static_assert(NoTermNegative());

// ---- Sets of squares -------------------------------------------------------

// Sets of squares: bit (X - 1) * 8 + (Y - 1), so that each file is one byte,
// rank 1 its lowest bit. e4 (X 5, Y 4) is bit 35; the d file is the byte
// 0x00000000ff000000 (bits 24 to 31); rank 1 is bit 0 of every byte.
using Squares = uint64_t;
constexpr Squares Rank1 = 0x0101010101010101;
constexpr Squares RankOf(int y) {
    return Rank1 << (y - 1);
}
constexpr int SquareOf(int x, int y) {
    return (x - 1) * 8 + (y - 1);
}
constexpr Squares SquareSet(int x, int y) {
    return Squares{1} << SquareOf(x, y);
}

// Count: the number of squares in a set.
[[gnu::always_inline]] constexpr int Count(Squares s) {
    return __builtin_popcountll(s);
}
// LowestSquare: the lowest square of a set that is not empty.
constexpr int LowestSquare(Squares s) {
    return __builtin_ctzll(s);
}
// WithoutLowest: the set less its lowest square. s - 1 turns the lowest bit
// off and the bits below it on, which the AND drops again: for b1, d1 and a2
// (bits 8, 24, 1), 0x1000102 & 0x1000101 = 0x1000100, b1 and d1.
constexpr Squares WithoutLowest(Squares s) {
    return s & (s - 1);
}

// RanksBetween: the squares of ranks `from` to `to` on every file.
constexpr Squares RanksBetween(int from, int to) {
    Squares s = 0;
    for (int y = from; y <= to; ++y) s |= RankOf(y);
    return s;
}

// Seeing<Dx, Dy>(targets): the squares (X, Y) whose square (X + Dx, Y + Dy)
// lies on the board and in `targets`, for Dx in -1..1 and Dy in -2..2. That
// square is bit s + 8 Dx + Dy of the square on bit s, so a shift by
// 8 Dx + Dy brings it onto s. Where Y + Dy is off the board, that bit is a
// square of the next or the previous file, and the rank mask drops the
// square it lands on; where X + Dx is, the bit lies outside the 64 and no
// set holds it. With Dx +1 and Dy -2 (a Black pawn's square one file right,
// two ranks ahead) the shift is 6 bits down: a White knight on f3 (bit 42)
// lands on e5 (bit 36), whose (X + 1, Y - 2) is f3 indeed; a piece on e8
// (bit 39) lands on e2 (bit 33), whose (X + 1, Y - 2) would be f0, and is
// dropped, since the mask keeps ranks 3 to 8 only; for a pawn on h5 (bit 60)
// the square is bit 66, in no set.
template <int Dx, int Dy>
[[gnu::always_inline]] constexpr Squares Seeing(Squares targets) {
    static_assert(Dx >= -1 && Dx <= 1 && Dy >= -2 && Dy <= 2);
    constexpr int shift = 8 * Dx + Dy;
    constexpr Squares ranks = RanksBetween(Dy < 0 ? 1 - Dy : 1, Dy > 0 ? 8 - Dy : 8);
    if constexpr (shift >= 0)
        return (targets >> shift) & ranks;
    else
        return (targets << -shift) & ranks;
}

// The tables of the evaluation, in one place so that one base address
// reaches them all. By kind, the material values; by cell of the Board, its
// square as a set (none for the border). Per square: the knight's squares on
// the board; the squares of the diagonal (X+k, Y+k) and of the anti-diagonal
// (X-k, Y+k) through it.
struct SquareTables {
    Real Material[8];
    Squares OfCell[BoardStride * BoardStride];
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
// towards the higher positions; Down towards the lower ones. For the rank
// line 0x85 (pieces at positions 0, 2 and 7) and the piece at position 2,
// index 0x285: Up is 5 (positions 3 to 6 empty, the fifth square held), Down
// is 2 (position 1 empty, position 0 held).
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

// FileLine: the file's own byte. Through d5 (bit 28), s & ~7 is 24, the
// first bit of the d file: (occupied >> 24) & 0xff is d1..d8, d1 lowest.
constexpr int FileLine(Squares occupied, int s) {
    return static_cast<int>((occupied >> (s & ~7)) & 0xff);
}
// RankLine: the rank's eight squares, one per byte, gathered into one byte.
// The shift by s & 7 (Y - 1) brings the rank to bit 0 of every byte and the
// AND keeps those: bit 8f for file f + 1. The multiplier has bit 7k + 7 in
// byte k (0x80 >> k), so the set bit 8f makes the bits 8f + 7k + 7, which
// are all different (no carries), and in the top byte only for k = 7 - f,
// as bit 56 + f. Rank 4 through c4 (bit 19) with pieces on a4, c4, h4 and
// d1: shifted by 3 and masked, bits 0, 16, 56 (a, c, h; d1 is gone); times
// 0x0102040810204080, the top byte is 0x85, bits 0, 2, 7.
constexpr int RankLine(Squares occupied, int s) {
    return static_cast<int>((((occupied >> (s & 7)) & Rank1) * 0x0102040810204080) >> 56);
}
// DiagonalBits: the squares of one diagonal gathered by rank. Times Rank1,
// each byte of the set is added into the top byte; a diagonal has at most
// one square per file and per rank, so the bytes hold different bits and
// the sums are ORs, with no carries. c1 and e3 (bits 16 and 34: 0x01 in
// byte 2, 0x04 in byte 4) give the top byte 0x05, ranks 1 and 3.
constexpr int DiagonalBits(Squares squares) {
    return static_cast<int>((squares * Rank1) >> 56);
}
// The four lines through square s as indexes (p << 8) | line into the ray
// tables, the piece's position p on the line included. A bishop on c1: its
// diagonal c1..h6 reaches ranks 1 to 6, so DiagonalAt[c1] is 0x0c0 (p 0,
// ranks 7 and 8 set as held); with a piece on e3 the index is 0x0c5: Up 2
// (d2 empty, e3 held), Down 1 (the edge).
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

// ---- The tricks on sets, held to the squares one by one ---------------------
// Each is checked on every square it can be asked about; the sets given to
// the line readers are all of a line's squares and, around them, the rest
// of the board empty or full.

// LineOnRank/LineOnFile: a byte laid out along rank y or file x.
constexpr Squares LineOnRank(int line, int y) {
    Squares s = 0;
    for (int x = 1; x <= 8; ++x)
        if (line & (1 << (x - 1))) s |= SquareSet(x, y);
    return s;
}
constexpr Squares LineOnFile(int line, int x) {
    return static_cast<Squares>(line) << SquareOf(x, 1);
}
// Every line of 8 bits on rank (or file) i, with the rest of the board empty
// and full, read through each of the line's squares.
constexpr bool RankReadAsBytes(int y) {
    for (int line = 0; line < 256; ++line) {
        const Squares squares = LineOnRank(line, y);
        for (Squares around : {Squares{0}, ~RankOf(y)})
            for (int x = 1; x <= 8; ++x)
                if (RankLine(squares | around, SquareOf(x, y)) != line) return false;
    }
    return true;
}
constexpr bool FileReadAsBytes(int x) {
    const Squares file = LineOnFile(0xff, x);
    for (int line = 0; line < 256; ++line) {
        const Squares squares = LineOnFile(line, x);
        for (Squares around : {Squares{0}, ~file})
            for (int y = 1; y <= 8; ++y)
                if (FileLine(squares | around, SquareOf(x, y)) != line) return false;
    }
    return true;
}
static_assert(RankReadAsBytes(1) && RankReadAsBytes(2) && RankReadAsBytes(3) && RankReadAsBytes(4));
static_assert(RankReadAsBytes(5) && RankReadAsBytes(6) && RankReadAsBytes(7) && RankReadAsBytes(8));
static_assert(FileReadAsBytes(1) && FileReadAsBytes(2) && FileReadAsBytes(3) && FileReadAsBytes(4));
static_assert(FileReadAsBytes(5) && FileReadAsBytes(6) && FileReadAsBytes(7) && FileReadAsBytes(8));

// RanksOf: the ranks of a set's squares, as a byte.
constexpr int RanksOf(Squares squares) {
    int ranks = 0;
    for (; squares; squares = WithoutLowest(squares)) ranks |= 1 << (LowestSquare(squares) & 7);
    return ranks;
}
// Every subset of every diagonal: (sub - 1) & all steps through them.
constexpr bool DiagonalsReadByRank(const Squares (&diagonals)[64]) {
    for (Squares all : diagonals) {
        Squares sub = all;
        do {
            if (DiagonalBits(sub) != RanksOf(sub)) return false;
            sub = (sub - 1) & all;
        } while (sub != all);
    }
    return true;
}
static_assert(DiagonalsReadByRank(Tables.Diagonal));
static_assert(DiagonalsReadByRank(Tables.AntiDiagonal));

// Seeing works square by square (shifts and masks act on each bit alone), so
// it is right if, for every target square, it gives the one square from
// which that target lies (Dx, Dy) away, or none where that is off the board.
template <int Dx, int Dy>
constexpr bool SeeingReadsEverySquare() {
    for (int tx = 1; tx <= 8; ++tx)
        for (int ty = 1; ty <= 8; ++ty) {
            const int x = tx - Dx, y = ty - Dy;
            const Squares from = OnBoard(x, y) ? SquareSet(x, y) : 0;
            if (Seeing<Dx, Dy>(SquareSet(tx, ty)) != from) return false;
        }
    return true;
}
// The ones the pawns use: Black's (ahead towards rank 1), then White's.
static_assert(SeeingReadsEverySquare<0, -1>() && SeeingReadsEverySquare<0, -2>());
static_assert(SeeingReadsEverySquare<+1, -2>() && SeeingReadsEverySquare<-1, -2>());
static_assert(SeeingReadsEverySquare<+1, -1>() && SeeingReadsEverySquare<-1, -1>());
static_assert(SeeingReadsEverySquare<0, +1>() && SeeingReadsEverySquare<0, +2>());
static_assert(SeeingReadsEverySquare<+1, +2>() && SeeingReadsEverySquare<-1, +2>());
static_assert(SeeingReadsEverySquare<+1, +1>() && SeeingReadsEverySquare<-1, +1>());

// ---- In units of 2^-45 ----------------------------------------------------
using Units = int64_t;
constexpr Real UnitsFloor = 128.0;  // a material total from which a side is counted in Units
constexpr Real UnitsCeiling = 256.0;
constexpr Real UnitsPerOne = 0x1p45;
constexpr Units UnitsLimit = Units{1} << 53;  // 256 in Units

// The doubles are IEEE doubles, rounded to nearest; [128, 256) is one binade
// of them, where the last of their 53 bits is worth 128 x 2^-52 = 2^-45, one
// Unit: the doubles there are the whole numbers of Units.
static_assert(std::numeric_limits<Real>::is_iec559 && std::numeric_limits<Real>::digits == 53);
static_assert(std::numeric_limits<Real>::round_style == std::round_to_nearest);
static_assert(UnitsCeiling == 2 * UnitsFloor && UnitsFloor * UnitsPerOne == 0x1p52);
// 256 is UnitsLimit Units, and every count below it is a whole number that a
// double holds exactly.
static_assert(UnitsCeiling * UnitsPerOne == static_cast<Real>(UnitsLimit));
static_assert(UnitsLimit <= Units{1} << std::numeric_limits<Real>::digits);
// A side with its king has a material total of at least 128.
static_assert(PieceValues[King] >= UnitsFloor);

// Halfway: `term` lies exactly halfway between two multiples of 2^-45, where
// adding it to a sum in [128, 256) would move the sum up or down by its last
// bit, depending on that bit, and the count in Units could not follow.
constexpr bool Halfway(Real term) {
    const Real scaled = term * UnitsPerOne;  // exact: a power of two
    return scaled - static_cast<Real>(static_cast<Units>(scaled)) == 0.5;
}
constexpr bool NoTermHalfway() {
    for (Real term : AllTerms)
        if (Halfway(term)) return false;
    for (int n = 1; n <= 8; ++n)  // the rays' products
        if (Halfway(n * Terms::StraightStep) || Halfway(n * Terms::DiagonalStep)) return false;
    return true;
}
static_assert(NoTermHalfway());

// ToUnits: a term as the whole number of Units it moves a sum in [128, 256):
// the term rounded to a multiple of 2^-45. 0.04 is 1407374883553.28 Units,
// so it moves any such sum by 1407374883553 Units. It refuses a term halfway
// between two, which stops the build, as all its results are constexpr: the
// call below is not a constant expression.
[[noreturn]] inline void TermHalfwayBetweenUnits() {
    std::abort();
}
constexpr Units ToUnits(Real term) {
    if (Halfway(term)) TermHalfwayBetweenUnits();
    const Real scaled = term * UnitsPerOne;
    const auto whole = static_cast<Units>(scaled);
    return whole + (scaled - static_cast<Real>(whole) > 0.5 ? 1 : 0);
}
// The terms in Units, named as in Terms.
namespace TermUnits {
constexpr Units PawnAheadEmpty = ToUnits(Terms::PawnAheadEmpty),
                PawnEyesOfficer = ToUnits(Terms::PawnEyesOfficer),
                PawnEyesTwoOfficers = ToUnits(Terms::PawnEyesTwoOfficers),
                PawnAttacksOfficer = ToUnits(Terms::PawnAttacksOfficer),
                PawnForksTwoOfficers = ToUnits(Terms::PawnForksTwoOfficers),
                PawnOneFromLastRank = ToUnits(Terms::PawnOneFromLastRank),
                PawnTwoFromLastRank = ToUnits(Terms::PawnTwoFromLastRank),
                PawnDoubleStepOpen = ToUnits(Terms::PawnDoubleStepOpen),
                KnightEmpty = ToUnits(Terms::KnightEmpty),
                KnightEnemy = ToUnits(Terms::KnightEnemy);
}  // namespace TermUnits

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
constexpr LineUnits StraightLines = MakeLineUnits(Terms::StraightStep);
constexpr LineUnits DiagonalLines = MakeLineUnits(Terms::DiagonalStep);

// No side's count overflows: material below 256 and sixteen pieces, none
// collecting more than a pawn with every rule, a knight with eight enemy
// squares or a queen with eight rays of 8.
constexpr Units MostOfAPiece() {
    using namespace TermUnits;
    const Units pawn = PawnAheadEmpty + 2 * PawnEyesOfficer + PawnEyesTwoOfficers +
                       2 * PawnAttacksOfficer + PawnForksTwoOfficers + PawnOneFromLastRank +
                       PawnTwoFromLastRank + PawnDoubleStepOpen;
    const Units knight = 8 * KnightEnemy;
    const Units queen = 8 * ToUnits(8 * Terms::DiagonalStep);
    return pawn > knight ? (pawn > queen ? pawn : queen) : (knight > queen ? knight : queen);
}
static_assert(16 * MostOfAPiece() < std::numeric_limits<Units>::max() - UnitsLimit);

// ---- The binades below 128: a side without its king -----------------------
// What holds in [128, 256) holds in every binade [2^k, 2^(k+1)), where the
// doubles are the multiples of 2^(k-52): a side whose king is taken (its
// material below 128) whose material and total lie in one binade is counted
// in units of that binade, where no term lies halfway between two of them.
constexpr int LowBinades = 7;  // [1, 2) to [64, 128)

// BinadeUnits: the terms in units of 2^(k-52), and the rays' products N x
// step for N 1..8.
struct BinadeUnits {
    Real PerOne;  // units in 1.0: 2^(52-k)
    Real OnePer;  // 2^(k-52): a count times it is the count over PerOne, exactly
    bool Exact;   // no term lies halfway between two units
    Units PawnAheadEmpty, PawnEyesOfficer, PawnEyesTwoOfficers, PawnAttacksOfficer,
        PawnForksTwoOfficers, PawnOneFromLastRank, PawnTwoFromLastRank, PawnDoubleStepOpen,
        KnightEmpty, KnightEnemy;
    Units Straight[9], Diagonal[9];
    // What the two rays of a line add, by the pair of their lengths (RayPairs).
    Units StraightPair[64], DiagonalPair[64];
};
// RayPairs.At[(p << 8) | line]: the two ray lengths of a line, Up and Down,
// as one index (Up - 1) * 8 + (Down - 1) into a binade's pairs.
struct RayPairIndex {
    uint8_t At[8 * 256];
};
constexpr RayPairIndex MakeRayPairs() {
    RayPairIndex r{};
    for (int i = 0; i < 8 * 256; ++i)
        r.At[i] = static_cast<uint8_t>((Rays.Up[i] - 1) * 8 + (Rays.Down[i] - 1));
    return r;
}
constexpr RayPairIndex RayPairs = MakeRayPairs();
// FillPairs: the pairs of a binade's ray products.
constexpr void FillPairs(BinadeUnits& b) {
    for (int up = 1; up <= 8; ++up)
        for (int down = 1; down <= 8; ++down) {
            b.StraightPair[(up - 1) * 8 + (down - 1)] = b.Straight[up] + b.Straight[down];
            b.DiagonalPair[(up - 1) * 8 + (down - 1)] = b.Diagonal[up] + b.Diagonal[down];
        }
}
constexpr bool HalfwayIn(Real term, Real perOne) {
    const Real scaled = term * perOne;  // exact: a power of two
    return scaled - static_cast<Real>(static_cast<Units>(scaled)) == 0.5;
}
constexpr Units ToUnitsIn(Real term, Real perOne) {
    const Real scaled = term * perOne;
    const auto whole = static_cast<Units>(scaled);
    return whole + (scaled - static_cast<Real>(whole) > 0.5 ? 1 : 0);
}
constexpr BinadeUnits MakeBinadeUnits(int k) {
    BinadeUnits b{};
    b.PerOne = b.OnePer = 1.0;
    for (int i = 0; i < 52 - k; ++i) {
        b.PerOne *= 2.0;
        b.OnePer /= 2.0;
    }
    b.Exact = true;
    for (Real term : AllTerms) b.Exact = b.Exact && !HalfwayIn(term, b.PerOne);
    for (int n = 1; n <= 8; ++n) {
        b.Exact = b.Exact && !HalfwayIn(n * Terms::StraightStep, b.PerOne) &&
                  !HalfwayIn(n * Terms::DiagonalStep, b.PerOne);
        b.Straight[n] = ToUnitsIn(n * Terms::StraightStep, b.PerOne);
        b.Diagonal[n] = ToUnitsIn(n * Terms::DiagonalStep, b.PerOne);
    }
    b.PawnAheadEmpty = ToUnitsIn(Terms::PawnAheadEmpty, b.PerOne);
    b.PawnEyesOfficer = ToUnitsIn(Terms::PawnEyesOfficer, b.PerOne);
    b.PawnEyesTwoOfficers = ToUnitsIn(Terms::PawnEyesTwoOfficers, b.PerOne);
    b.PawnAttacksOfficer = ToUnitsIn(Terms::PawnAttacksOfficer, b.PerOne);
    b.PawnForksTwoOfficers = ToUnitsIn(Terms::PawnForksTwoOfficers, b.PerOne);
    b.PawnOneFromLastRank = ToUnitsIn(Terms::PawnOneFromLastRank, b.PerOne);
    b.PawnTwoFromLastRank = ToUnitsIn(Terms::PawnTwoFromLastRank, b.PerOne);
    b.PawnDoubleStepOpen = ToUnitsIn(Terms::PawnDoubleStepOpen, b.PerOne);
    b.KnightEmpty = ToUnitsIn(Terms::KnightEmpty, b.PerOne);
    b.KnightEnemy = ToUnitsIn(Terms::KnightEnemy, b.PerOne);
    FillPairs(b);
    return b;
}
// HalfwayTerms: for binade k, 1 for each term (and ray product) that lies
// halfway between two of its units, 0 for the others: counted like the
// terms, a side's total of them is 0 exactly when it collects none.
constexpr BinadeUnits MakeHalfwayTerms(int k) {
    const BinadeUnits units = MakeBinadeUnits(k);
    const auto halfway = [&](Real term) -> Units { return HalfwayIn(term, units.PerOne) ? 1 : 0; };
    BinadeUnits b{};
    b.PerOne = units.PerOne;
    b.OnePer = units.OnePer;
    for (int n = 1; n <= 8; ++n) {
        b.Straight[n] = halfway(n * Terms::StraightStep);
        b.Diagonal[n] = halfway(n * Terms::DiagonalStep);
    }
    b.PawnAheadEmpty = halfway(Terms::PawnAheadEmpty);
    b.PawnEyesOfficer = halfway(Terms::PawnEyesOfficer);
    b.PawnEyesTwoOfficers = halfway(Terms::PawnEyesTwoOfficers);
    b.PawnAttacksOfficer = halfway(Terms::PawnAttacksOfficer);
    b.PawnForksTwoOfficers = halfway(Terms::PawnForksTwoOfficers);
    b.PawnOneFromLastRank = halfway(Terms::PawnOneFromLastRank);
    b.PawnTwoFromLastRank = halfway(Terms::PawnTwoFromLastRank);
    b.PawnDoubleStepOpen = halfway(Terms::PawnDoubleStepOpen);
    b.KnightEmpty = halfway(Terms::KnightEmpty);
    b.KnightEnemy = halfway(Terms::KnightEnemy);
    FillPairs(b);
    return b;
}
struct LowBinadeTable {
    BinadeUnits Of[LowBinades];
    BinadeUnits HalfwayTerms[LowBinades];
};
constexpr LowBinadeTable MakeLowBinades() {
    LowBinadeTable t{};
    for (int k = 0; k < LowBinades; ++k) {
        t.Of[k] = MakeBinadeUnits(k);
        t.HalfwayTerms[k] = MakeHalfwayTerms(k);
    }
    return t;
}
constexpr LowBinadeTable LowBinade = MakeLowBinades();
constexpr bool InversesExact() {
    for (const BinadeUnits& b : LowBinade.Of)
        if (b.PerOne * b.OnePer != 1.0) return false;
    return true;
}
static_assert(InversesExact());
constexpr BinadeUnits TopBinade = MakeBinadeUnits(7);
// [128, 256) read as a binade gives the Units above.
static_assert(TopBinade.PerOne == UnitsPerOne && TopBinade.Exact &&
              TopBinade.PawnAheadEmpty == TermUnits::PawnAheadEmpty &&
              TopBinade.KnightEmpty == TermUnits::KnightEmpty &&
              TopBinade.Straight[8] == ToUnits(8 * Terms::StraightStep));
// No count overflows in the finest binade either: material below 2^53 units
// and sixteen pieces of at most a pawn's, a knight's or a queen's terms.
constexpr Units MostOfAPieceIn(const BinadeUnits& b) {
    const Units pawn = b.PawnAheadEmpty + 2 * b.PawnEyesOfficer + b.PawnEyesTwoOfficers +
                       2 * b.PawnAttacksOfficer + b.PawnForksTwoOfficers + b.PawnOneFromLastRank +
                       b.PawnTwoFromLastRank + b.PawnDoubleStepOpen;
    const Units knight = 8 * b.KnightEnemy, queen = 8 * b.Diagonal[8] + 8 * b.Straight[8];
    return pawn > knight ? (pawn > queen ? pawn : queen) : (knight > queen ? knight : queen);
}
static_assert(16 * MostOfAPieceIn(LowBinade.Of[0]) <
              std::numeric_limits<Units>::max() - UnitsLimit);

// The scales the positional terms are counted in: the top binade, whose two
// rays of a line are one look-up, and any binade below it.
struct TopScale {
    static constexpr const BinadeUnits& Of = TopBinade;
    static Units StraightLine(int index) { return StraightLines.At[index]; }
    static Units DiagonalLine(int index) { return DiagonalLines.At[index]; }
};
struct LowScale {
    const BinadeUnits& Of;
    Units StraightLine(int index) const { return Of.StraightPair[RayPairs.At[index]]; }
    Units DiagonalLine(int index) const { return Of.DiagonalPair[RayPairs.At[index]]; }
};

// The squares of one side's pieces, by kind.
struct SidePieces {
    Squares OfKind[8];  // [kind 1..6]
    Squares All() const {
        return OfKind[Pawn] | OfKind[Knight] | OfKind[Rook] | OfKind[Bishop] | OfKind[Queen] |
               OfKind[King];
    }
};

// PawnUnits: the ten pawn rules for all the pawns of a side at once, each
// as its count of pawns times its term. `empty` are the empty squares,
// `enemyOfficers` the other side's pieces other than pawns.
template <int Side>
[[gnu::always_inline]] inline Units PawnUnits(const BinadeUnits& u, Squares pawns, Squares empty,
                                              Squares enemyOfficers) {
    constexpr int f = Side == BlackSide ? -1 : +1;  // one rank ahead
    const Squares ahead = pawns & Seeing<0, f>(empty);
    const Squares right2 = pawns & Seeing<+1, 2 * f>(enemyOfficers);
    const Squares left2 = pawns & Seeing<-1, 2 * f>(enemyOfficers);
    const Squares right1 = pawns & Seeing<+1, f>(enemyOfficers);
    const Squares left1 = pawns & Seeing<-1, f>(enemyOfficers);
    Units units = Count(ahead) * u.PawnAheadEmpty;
    if (right2 | left2 | right1 | left1) {
        units += (Count(right2) + Count(left2)) * u.PawnEyesOfficer +
                 Count(right2 & left2) * u.PawnEyesTwoOfficers;
        units += (Count(right1) + Count(left1)) * u.PawnAttacksOfficer +
                 Count(right1 & left1) * u.PawnForksTwoOfficers;
    }
    if constexpr (Side == BlackSide) {
        units += Count(ahead & RankOf(2)) * u.PawnOneFromLastRank +
                 Count(ahead & RankOf(3)) * u.PawnTwoFromLastRank;
        units += Count(ahead & RankOf(7) & Seeing<0, -2>(empty)) * u.PawnDoubleStepOpen;
    } else {
        const Squares behind = pawns & Seeing<0, -1>(empty);
        units += Count(behind & RankOf(7)) * u.PawnOneFromLastRank +
                 Count(behind & RankOf(8)) * u.PawnTwoFromLastRank;
        units += Count(ahead & RankOf(2) & Seeing<0, +2>(empty)) * u.PawnDoubleStepOpen;
    }
    return units;
}

// PositionalUnits: all the positional terms of one side, in the units of
// `scale`.
template <int Side, typename Scale>
[[gnu::always_inline]] inline Units PositionalUnits(const Scale& scale, const SidePieces& own,
                                                    const SidePieces& enemy) {
    const BinadeUnits& u = scale.Of;
    const Squares enemies = enemy.All();
    const Squares occupied = own.All() | enemies;
    const Squares empty = ~occupied;
    Units units = PawnUnits<Side>(u, own.OfKind[Pawn], empty, enemies & ~enemy.OfKind[Pawn]);
    for (Squares knights = own.OfKind[Knight]; knights; knights = WithoutLowest(knights)) {
        const Squares targets = Tables.KnightTargets[LowestSquare(knights)];
        units += Count(targets & empty) * u.KnightEmpty + Count(targets & enemies) * u.KnightEnemy;
    }
    for (Squares straight = own.OfKind[Rook] | own.OfKind[Queen]; straight;
         straight = WithoutLowest(straight)) {
        const int s = LowestSquare(straight);
        units +=
            scale.StraightLine(RankIndex(occupied, s)) + scale.StraightLine(FileIndex(occupied, s));
    }
    for (Squares diagonal = own.OfKind[Bishop] | own.OfKind[Queen]; diagonal;
         diagonal = WithoutLowest(diagonal)) {
        const int s = LowestSquare(diagonal);
        units += scale.DiagonalLine(DiagonalIndex(occupied, s)) +
                 scale.DiagonalLine(AntiDiagonalIndex(occupied, s));
    }
    return units;
}

// LowBinadeCount: a side below 128 counted in the units of its material's
// binade, into `total`; false where that does not give the rules' double.
template <int Side>
[[gnu::always_inline]] inline bool LowBinadeCount(Real material, const SidePieces& own,
                                                  const SidePieces& enemy, Real& total) {
    if (material >= 1.0) {
        // The binade: the double's exponent (material is in [1, 128)).
        uint64_t bits;
        std::memcpy(&bits, &material, sizeof bits);
        const int k = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
        const BinadeUnits& binade = LowBinade.Of[k];
        // A binade where some terms lie halfway between two units serves a
        // side that collects none of them.
        if (binade.Exact ||
            PositionalUnits<Side>(LowScale{LowBinade.HalfwayTerms[k]}, own, enemy) == 0) {
            // 2^(k+1) is 2^53 units of its binade, as 256 is UnitsLimit Units.
            const Units units = static_cast<Units>(material * binade.PerOne) +
                                PositionalUnits<Side>(LowScale{binade}, own, enemy);
            if (units < UnitsLimit) {
                // A power of two: multiplying by its inverse is dividing,
                // without the division's wait.
                total = static_cast<Real>(units) * binade.OnePer;
                return true;
            }
        }
    }
    return false;
}
template <int Side>
[[gnu::noinline]] bool LowBinadeCountBySteps(Real material, const SidePieces& own,
                                             const SidePieces& enemy, Real& total) {
    return LowBinadeCount<Side>(material, own, enemy, total);
}
#if defined(__x86_64__) || defined(__i386__)
template <int Side>
[[gnu::noinline, gnu::target("popcnt")]] bool LowBinadeCountAtOnce(Real material,
                                                                   const SidePieces& own,
                                                                   const SidePieces& enemy,
                                                                   Real& total) {
    return LowBinadeCount<Side>(material, own, enemy, total);
}
#endif
// LowBinadeTotal: a side below 128 counted in the units of its material's
// binade, else by the rules.
template <int Side, bool CountingAtOnce>
[[gnu::always_inline]] inline Real LowBinadeTotal(Real material, const SidePieces& own,
                                                  const SidePieces& enemy) {
    Real total;
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (CountingAtOnce) {
        if (LowBinadeCountAtOnce<Side>(material, own, enemy, total)) return total;
        return PositionalTermsByRules(Side, material);
    }
#endif
    if (LowBinadeCountBySteps<Side>(material, own, enemy, total)) return total;
    return PositionalTermsByRules(Side, material);
}

// SideTotal: the side's material plus its positional terms, in the units of
// its material's binade where they give the same double, else by the rules.
template <int Side, bool CountingAtOnce>
[[gnu::always_inline]] inline Real SideTotal(Real material, const SidePieces& own,
                                             const SidePieces& enemy, bool oneToASquare) {
    if (oneToASquare && material >= UnitsFloor && material < UnitsCeiling) {
        // Exact: a double in [128, 256) is a whole number of Units.
        const Units total = static_cast<Units>(material * UnitsPerOne) +
                            PositionalUnits<Side>(TopScale{}, own, enemy);
        if (total < UnitsLimit) return static_cast<Real>(total) / UnitsPerOne;
    } else if (oneToASquare && material < UnitsFloor) {
        return LowBinadeTotal<Side, CountingAtOnce>(material, own, enemy);
    }
    return PositionalTermsByRules(Side, material);
}

// EvaluatePosition is Evaluate's work, written once and built into each
// version below.
template <bool CountingAtOnce>
[[gnu::always_inline]] inline void EvaluatePosition() {
    // BuildSearchBoard, adding up each side's material slot by slot on the
    // way and noting where its pieces stand. Captured pieces (Kind -1) and
    // the all-zero records before start-up (Kind 0, worth 0.0) add nothing
    // and are not visited.
    Real blackMaterial = 0.0, whiteMaterial = 0.0;
    SidePieces black{}, white{};
    int pieces = 0;
    BuildSearchBoardNoting(Board, [&](int side, const PieceRecord& piece, std::ptrdiff_t cell) {
        (side == BlackSide ? blackMaterial : whiteMaterial) += Tables.Material[piece.Kind];
        (side == BlackSide ? black : white).OfKind[piece.Kind] |= Tables.OfCell[cell];
        ++pieces;
    });
    // Two live pieces on one square make one square of the sets: the count of
    // squares falls short of the count of pieces.
    const bool oneToASquare = Count(black.All() | white.All()) == pieces;
    BlackScore = SideTotal<BlackSide, CountingAtOnce>(blackMaterial, black, white, oneToASquare);
    WhiteScore = SideTotal<WhiteSide, CountingAtOnce>(whiteMaterial, white, black, oneToASquare);
    EvalScore = BlackScore - WhiteScore;
}

// ---- Positions a move or two from one whose pieces are known ----------------
// The search scores the positions one or two moves away from one it has
// looked at. What Evaluate takes from the table and its Board, each side's
// squares by kind and its material, is known for that position
// (CountPosition); a move changes a square or two of the sets (CountMove);
// the terms are then counted from the sets as Evaluate counts them
// (ScoreCounted): the same Units, so the same doubles, without rebuilding
// Board or adding up the material again. The material is the caller's: it
// adds it up in slot order (MaterialWithout), as the doubles of a side's
// partial sums below 128 depend on that order.

SidePieces PiecesOf(const uint64_t (&ofKind)[8]) {
    SidePieces p;
    std::memcpy(p.OfKind, ofKind, sizeof p.OfKind);
    return p;
}

// SideFromCounts: a side's total from its sets and material, in Units where
// its material lies in [128, 256), else in the units of its material's
// binade; false where neither gives the rules' double.
template <int Side, bool CountingAtOnce>
[[gnu::always_inline]] inline bool SideFromCounts(Real material, const SidePieces& own,
                                                  const SidePieces& enemy, Real& total) {
    if (material >= UnitsFloor && material < UnitsCeiling) {
        const Units units = static_cast<Units>(material * UnitsPerOne) +
                            PositionalUnits<Side>(TopScale{}, own, enemy);
        if (units >= UnitsLimit) return false;
        total = static_cast<Real>(units) / UnitsPerOne;
        return true;
    }
    if (!(material < UnitsFloor)) return false;
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (CountingAtOnce) return LowBinadeCountAtOnce<Side>(material, own, enemy, total);
#endif
    return LowBinadeCountBySteps<Side>(material, own, enemy, total);
}

template <bool CountingAtOnce>
[[gnu::always_inline]] inline bool ScoreSets(const SidePieces& black, const SidePieces& white,
                                             Real blackMaterial, Real whiteMaterial) {
    Real blackTotal, whiteTotal;
    if (!SideFromCounts<BlackSide, CountingAtOnce>(blackMaterial, black, white, blackTotal) ||
        !SideFromCounts<WhiteSide, CountingAtOnce>(whiteMaterial, white, black, whiteTotal))
        return false;
    BlackScore = blackTotal;
    WhiteScore = whiteTotal;
    EvalScore = BlackScore - WhiteScore;
    return true;
}

// ScoreMoveOf scores `position` with the move of MoverSide's piece of `kind`
// from square `from` to `to` made in copies of its sets, taking the other
// side's piece of takenKind there (0: none), whose side's material is then
// takenSideMaterial.
template <int MoverSide, bool CountingAtOnce>
[[gnu::always_inline]] inline bool ScoreMoveOf(const CountedPosition& position, int kind, int from,
                                               int to, int takenKind, Real takenSideMaterial) {
    SidePieces black = PiecesOf(position.Black), white = PiecesOf(position.White);
    SidePieces& mover = MoverSide == BlackSide ? black : white;
    SidePieces& other = MoverSide == BlackSide ? white : black;
    const Squares toSet = Squares{1} << to;
    mover.OfKind[kind] ^= (Squares{1} << from) | toSet;
    Real blackMaterial = position.BlackMaterial, whiteMaterial = position.WhiteMaterial;
    if (takenKind > 0) {
        other.OfKind[takenKind] &= ~toSet;
        (MoverSide == BlackSide ? whiteMaterial : blackMaterial) = takenSideMaterial;
    }
    return ScoreSets<CountingAtOnce>(black, white, blackMaterial, whiteMaterial);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("popcnt")]] bool ScoreCountedAtOnce(const CountedPosition& position) {
    return ScoreSets<true>(PiecesOf(position.Black), PiecesOf(position.White),
                           position.BlackMaterial, position.WhiteMaterial);
}
template <int MoverSide>
[[gnu::target("popcnt")]] bool ScoreMoveAtOnce(const CountedPosition& position, int kind, int from,
                                               int to, int takenKind, Real takenSideMaterial) {
    return ScoreMoveOf<MoverSide, true>(position, kind, from, to, takenKind, takenSideMaterial);
}
#endif
bool ScoreCountedBySteps(const CountedPosition& position) {
    return ScoreSets<false>(PiecesOf(position.Black), PiecesOf(position.White),
                            position.BlackMaterial, position.WhiteMaterial);
}
template <int MoverSide>
bool ScoreMoveBySteps(const CountedPosition& position, int kind, int from, int to, int takenKind,
                      Real takenSideMaterial) {
    return ScoreMoveOf<MoverSide, false>(position, kind, from, to, takenKind, takenSideMaterial);
}

#if defined(__x86_64__) || defined(__i386__)
// Most x86 processors count the squares of a set in one instruction, which
// the baseline instruction set the program is built for leaves out; so the
// work is built twice, once with that instruction, and each call takes the
// version the processor runs.
[[gnu::target("popcnt")]] void EvaluateCountingAtOnce() {
    EvaluatePosition<true>();
}
void EvaluateCountingBySteps() {
    EvaluatePosition<false>();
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
    EvaluatePosition<false>();
#endif
}

void CountPosition(const PieceTable& table, CountedPosition& position) {
    std::memset(&position, 0, sizeof position);
    int pieces = 0;
    bool onBoard = true;
    for (int slot = 1; slot <= 16; ++slot) {
        for (int side : {WhiteSide, BlackSide}) {
            const PieceRecord& piece = table[side][slot];
            if (piece.Kind <= 0) continue;
            (side == BlackSide ? position.BlackMaterial : position.WhiteMaterial) +=
                Tables.Material[piece.Kind];
            if (!OnBoard(piece.X, piece.Y)) {
                onBoard = false;
                continue;
            }
            (side == BlackSide ? position.Black : position.White)[piece.Kind] |=
                SquareSet(piece.X, piece.Y);
            ++pieces;
        }
    }
    Squares all = 0;
    for (int kind = Pawn; kind <= King; ++kind) all |= position.Black[kind] | position.White[kind];
    // Two pieces on one square make one square of the sets, and one off the
    // board none: the sets serve tables whose pieces stand one to a square.
    position.Counted = onBoard && Count(all) == pieces;
}

void CountMove(CountedPosition& position, int side, int kind, int fromX, int fromY, int toX,
               int toY, int takenKind) {
    const Squares to = SquareSet(toX, toY);
    (side == BlackSide ? position.Black : position.White)[kind] ^= SquareSet(fromX, fromY) | to;
    if (takenKind > 0) (side == BlackSide ? position.White : position.Black)[takenKind] &= ~to;
}

bool ScoreCounted(const CountedPosition& position) {
    if (!position.Counted) return false;
#if defined(__x86_64__) || defined(__i386__)
    const bool counted =
        ProcessorCounts ? ScoreCountedAtOnce(position) : ScoreCountedBySteps(position);
#else
    const bool counted = ScoreCountedBySteps(position);
#endif
    if (counted) ++EvaluateCalls;
    return counted;
}

bool ScoreCountedMove(const CountedPosition& position, int side, int kind, int fromX, int fromY,
                      int toX, int toY, int takenKind, Real takenSideMaterial) {
    if (!position.Counted) return false;
    const int from = SquareOf(fromX, fromY), to = SquareOf(toX, toY);
    bool counted;
#if defined(__x86_64__) || defined(__i386__)
    if (ProcessorCounts)
        counted = side == BlackSide ? ScoreMoveAtOnce<BlackSide>(position, kind, from, to,
                                                                 takenKind, takenSideMaterial)
                                    : ScoreMoveAtOnce<WhiteSide>(position, kind, from, to,
                                                                 takenKind, takenSideMaterial);
    else
#endif
        counted = side == BlackSide ? ScoreMoveBySteps<BlackSide>(position, kind, from, to,
                                                                  takenKind, takenSideMaterial)
                                    : ScoreMoveBySteps<WhiteSide>(position, kind, from, to,
                                                                  takenKind, takenSideMaterial);
    if (counted) ++EvaluateCalls;
    return counted;
}

Real MaterialWithout(const PieceTable& table, int side, int taken) {
    Real total = 0.0;
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord& piece = table[side][slot];
        if (slot != taken && piece.Kind > 0) total += Tables.Material[piece.Kind];
    }
    return total;
}
