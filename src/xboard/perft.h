// perft: the number of positions reached from GamePieces in a given number of
// moves, White's and Black's alternating, by the game's own rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xboard/rule_moves.h"

// The moves a side may play in GamePieces: the game's rules (MovesOf), or
// others to set beside them.
using MoveLister = std::vector<RuleMove> (*)(int side);

// Perft counts the positions `depth` moves ahead of GamePieces with `side`
// to move; GamePieces is as it was when it returns. Depth 0 counts 1.
uint64_t Perft(int side, int depth, MoveLister moves = &MovesOf);

// One move of the position and the positions reached after it.
struct PerftBranch {
    std::string Move;  // in coordinates, e2e4
    uint64_t Nodes;
};
// PerftDivide counts the same, move by move of the first ply (depth 1 or more).
std::vector<PerftBranch> PerftDivide(int side, int depth);
