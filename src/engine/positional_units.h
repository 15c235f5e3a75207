// The evaluation's positional terms counted from sets of squares (the
// engine's own header): each rule for all the pieces of a kind at once, its
// count of pieces times its term, in the units of a binade.
#pragma once

#include "engine/exact_units.h"
#include "engine/square_sets.h"
#include "state/position.h"

namespace FastEvaluation {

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

}  // namespace FastEvaluation
