// The moves of a position by the game's own rules: White's as PlayerMove
// judges them, Black's as the computer's root search makes them; their
// coordinate text (e2e4) and their playing into a piece table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/position.h"

// One move of one side: the piece of Slot goes from (FromX, FromY) to
// (ToX, ToY), taking the other side's piece of CapturedSlot when Capture is set.
struct RuleMove {
    int Side, Slot, FromX, FromY, ToX, ToY;
    bool Capture;
    int CapturedSlot;
};

// WhiteMoves lists White's moves in GamePieces: slot by slot, each slot's
// destinations file by file, rank by rank. Board is left showing GamePieces.
std::vector<RuleMove> WhiteMoves();
// BlackMoves lists the moves the root search tries in GamePieces, in its order.
std::vector<RuleMove> BlackMoves();
// MovesOf lists the moves of `side` (WhiteSide or BlackSide).
std::vector<RuleMove> MovesOf(int side);

// PlayMove plays `move` into GamePieces as the game does: the mover takes the
// destination, a captured piece gets Kind -1 and X -1 (its Y left as it was).
void PlayMove(const RuleMove& move);

// SquareText writes a square as a file letter and a rank digit ("e2").
std::string SquareText(int x, int y);
// MoveText writes a move in coordinates, origin then destination ("e2e4").
std::string MoveText(const RuleMove& move);

// A move read from coordinates: four characters a-h1-8a-h1-8, and a fifth
// when it names a promotion (which these rules do not have).
struct Coordinates {
    int FromX, FromY, ToX, ToY;
    char Promotion;  // '\0' when none was given
};
bool ReadCoordinates(std::string_view text, Coordinates& out);

// FindMove finds the move of `side` from and to the given squares among its
// moves in GamePieces; false when there is none.
bool FindMove(int side, const Coordinates& where, RuleMove& out);
