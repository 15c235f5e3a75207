// Positions a move or two from one whose pieces are known, scored as
// Evaluate (evaluate_fast.cpp) scores them.
//
// The search scores the positions one or two moves away from one it has
// looked at. What Evaluate takes from the table and its Board, each side's
// squares by kind and its material, is known for that position
// (CountPosition); a move changes a square or two of the sets (CountMove);
// the terms are then counted from the sets as Evaluate counts them
// (ScoreCounted): the same Units, so the same doubles, without rebuilding
// Board or adding up the material again. The material is the caller's: it
// adds it up in slot order (MaterialWithout), as the doubles of a side's
// partial sums below 128 depend on that order.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/evaluate.h"
#include "engine/exact_units.h"
#include "engine/low_binades.h"
#include "engine/positional_units.h"
#include "engine/square_sets.h"
#include "state/position.h"

using namespace FastEvaluation;

namespace {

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

}  // namespace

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
