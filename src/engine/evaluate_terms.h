// The evaluation's terms, each named by what it rewards: the one place that
// gives their values, read by the rules (evaluate_rules.cpp) and by their
// fast version (evaluate_fast.cpp).
#pragma once

#include "state/position.h"

namespace Terms {
// A pawn's ten rows, in the order they are added. "Ahead" is towards rank 1
// for a Black pawn and towards rank 8 for a White one; an officer is a piece
// other than a pawn.
// 1: the square ahead is empty.
constexpr Real PawnAheadEmpty = 0.04;
// 2, 3: an enemy officer two ranks ahead on the next file up, then one on the
// next file down: a piece the pawn would attack after one step. 4: both.
constexpr Real PawnEyesOfficer = 0.15, PawnEyesTwoOfficers = 1.5;
// 5, 6: an enemy officer one rank ahead on the next file up, then on the next
// file down: a piece the pawn attacks. 7: both at once, a fork.
constexpr Real PawnAttacksOfficer = 0.33, PawnForksTwoOfficers = 2.55;
// 8: one step from the last rank; 9: two steps from it (White: on rank 8).
constexpr Real PawnOneFromLastRank = 5.0, PawnTwoFromLastRank = 1.4;
// 10: on its starting rank with both squares ahead empty.
constexpr Real PawnDoubleStepOpen = 0.02;
// A knight's, for each of its squares on the board: empty, or an enemy piece.
constexpr Real KnightEmpty = 0.05, KnightEnemy = 0.10;
// A ray of length N adds N times its step: rook and queen along the file and
// the rank, bishop and queen along the diagonals.
constexpr Real StraightStep = 0.02, DiagonalStep = 0.03;
}  // namespace Terms
