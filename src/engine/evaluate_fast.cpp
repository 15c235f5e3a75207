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
// of its headers): no term is negative; none lies halfway between two
// multiples of 2^-45; the king alone takes a side's material to 128;
// [128, 256) is one binade of IEEE doubles, rounded to nearest, with a
// spacing of 2^-45; a total below 256 is fewer Units than a double holds
// exactly, and no side's count overflows; and each trick on sets of squares
// gives, on every square, what reading the squares one by one gives.
//
// Its parts: square_sets.h, the sets of squares and the tricks on them;
// exact_units.h, the terms in Units and in the units of any binade;
// positional_units.h, the terms counted from the sets; low_binades.h, the
// sides below 128; counted_position.cpp, the positions a move or two away
// scored from sets already known. Its companions: search_board.h, the
// rebuild of Board it fuses with its count of material, and the Boards it
// reads kept in ProgramState.
#include <cstddef>

#include "engine/evaluate.h"
#include "engine/low_binades.h"
#include "engine/positional_units.h"
#include "engine/search_board.h"
#include "engine/square_sets.h"
#include "state/position.h"

using namespace FastEvaluation;

unsigned long long EvaluateCalls = 0;

namespace {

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
