// The evaluation's exact units (the engine's own header). From 128 up, a
// side's sums lie in [128, 256), where the doubles are the multiples of
// 2^-45, one Unit: each term moves a sum by itself rounded to whole Units,
// whatever the sum, so the terms are counted as integers in any order. The
// same holds in each lower binade [2^k, 2^(k+1)) in units of 2^(k-52)
// (BinadeUnits). The build checks what that rests on.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/evaluate_terms.h"
#include "engine/square_sets.h"
#include "state/position.h"

namespace FastEvaluation {

inline constexpr Real AllTerms[] = {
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

// ---- In units of 2^-45 ----------------------------------------------------
using Units = int64_t;
inline constexpr Real UnitsFloor = 128.0;  // a material total from which a side is counted in Units
inline constexpr Real UnitsCeiling = 256.0;
inline constexpr Real UnitsPerOne = 0x1p45;
inline constexpr Units UnitsLimit = Units{1} << 53;  // 256 in Units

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
inline constexpr Units PawnAheadEmpty = ToUnits(Terms::PawnAheadEmpty),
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
inline constexpr LineUnits StraightLines = MakeLineUnits(Terms::StraightStep);
inline constexpr LineUnits DiagonalLines = MakeLineUnits(Terms::DiagonalStep);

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

// ---- Any binade ---------------------------------------------------------------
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
inline constexpr RayPairIndex RayPairs = MakeRayPairs();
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

// The top binade, [128, 256), as a binade.
inline constexpr BinadeUnits TopBinade = MakeBinadeUnits(7);
// [128, 256) read as a binade gives the Units above.
static_assert(TopBinade.PerOne == UnitsPerOne && TopBinade.Exact &&
              TopBinade.PawnAheadEmpty == TermUnits::PawnAheadEmpty &&
              TopBinade.KnightEmpty == TermUnits::KnightEmpty &&
              TopBinade.Straight[8] == ToUnits(8 * Terms::StraightStep));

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

}  // namespace FastEvaluation
