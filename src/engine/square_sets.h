// The evaluation's sets of squares (the engine's own header): a side's
// pieces of one kind as one 64-bit set, the tables of the board's squares,
// knight targets and lines, the readers of a line as a byte, and the checks,
// made by the build, that each trick on sets gives on every square what
// reading the squares one by one gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/piece_moves.h"
#include "state/position.h"

namespace FastEvaluation {

// ---- Sets of squares -------------------------------------------------------

// Sets of squares: bit (X - 1) * 8 + (Y - 1), so that each file is one byte,
// rank 1 its lowest bit. e4 (X 5, Y 4) is bit 35; the d file is the byte
// 0x00000000ff000000 (bits 24 to 31); rank 1 is bit 0 of every byte.
using Squares = uint64_t;
inline constexpr Squares Rank1 = 0x0101010101010101;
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
inline constexpr SquareTables Tables = MakeSquareTables();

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
inline constexpr RayLengths Rays = MakeRayLengths();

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
inline int RankIndex(Squares occupied, int s) {
    return Tables.RankAt[s] | RankLine(occupied, s);
}
inline int FileIndex(Squares occupied, int s) {
    return Tables.FileAt[s] | FileLine(occupied, s);
}
inline int DiagonalIndex(Squares occupied, int s) {
    return Tables.DiagonalAt[s] | DiagonalBits(occupied & Tables.Diagonal[s]);
}
inline int AntiDiagonalIndex(Squares occupied, int s) {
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

#if defined(__x86_64__) || defined(__i386__)
// ProcessorCounts: the processor counts the squares of a set in one
// instruction, which the baseline instruction set leaves out.
inline const bool ProcessorCounts = (__builtin_cpu_init(), __builtin_cpu_supports("popcnt"));
#endif

}  // namespace FastEvaluation
