// The invariants of the game position that must hold between any two keys.
#pragma once

#include <string>

#include "state/position.h"

// CheckGamePieces returns an empty text when the game position is sound:
// every live piece of slots 1..16 is of its slot's kind and stands on the
// board, no two live pieces share a square, every captured piece has Kind -1
// and X -1 with its rank still on the board, and slots 0 and 17 are empty
// records. Otherwise it describes the first fault found.
std::string CheckGamePieces(const PieceTable& pieces);

// SameTable: every record of both sides, slots 0..17, is equal.
bool SameTable(const PieceTable& a, const PieceTable& b);

// DescribeTable lists the live pieces of both sides, for failure messages.
std::string DescribeTable(const PieceTable& pieces);

// The initial position, built here from the game's rules (not by the program).
PieceTable InitialPieces();
