// The binades below 128 (the engine's own header): a side whose king is
// taken, counted in the units of its material's binade where that gives the
// rules' double.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/evaluate.h"
#include "engine/exact_units.h"
#include "engine/positional_units.h"
#include "state/position.h"

namespace FastEvaluation {

// ---- The binades below 128: a side without its king -----------------------
// What holds in [128, 256) holds in every binade [2^k, 2^(k+1)), where the
// doubles are the multiples of 2^(k-52): a side whose king is taken (its
// material below 128) whose material and total lie in one binade is counted
// in units of that binade, where no term lies halfway between two of them.
inline constexpr int LowBinades = 7;  // [1, 2) to [64, 128)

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
inline constexpr LowBinadeTable LowBinade = MakeLowBinades();
constexpr bool InversesExact() {
    for (const BinadeUnits& b : LowBinade.Of)
        if (b.PerOne * b.OnePer != 1.0) return false;
    return true;
}
static_assert(InversesExact());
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

}  // namespace FastEvaluation
