// The rules of the game, written a second time and independently of the
// program, so that the soak test and the fuzz targets can judge what the
// program does: which White moves the person may play, and which moves the
// computer may answer with.
#pragma once

#include <cstdint>
#include <vector>

#include "state/position.h"

// One move of one side: the piece in Slot goes from (FromX, FromY) to (ToX, ToY),
// taking the other side's piece in CapturedSlot when Capture is set.
struct RuleMove {
    int Slot, FromX, FromY, ToX, ToY;
    bool Capture;
    int CapturedSlot;
};

// What the person's move does: the destination holds a White piece, the
// piece's rule allows it, or it does not.
enum class WhiteVerdict { OwnPiece, Legal, Illegal };

// The square grid of a piece table: side (0 empty, 1, 2) and slot per square.
struct SquareMap {
    int8_t Side[9][9];
    int8_t Slot[9][9];
};
SquareMap MapSquares(const PieceTable& pieces);

// JudgeWhiteMove judges the White piece in `slot` going to (toX, toY).
WhiteVerdict JudgeWhiteMove(const PieceTable& pieces, int slot, int toX, int toY);

// Every legal White move, slot by slot, destinations by file then rank.
std::vector<RuleMove> LegalWhiteMoves(const PieceTable& pieces);

// Every Black move the computer's root search may play, in its order.
std::vector<RuleMove> BlackCandidates(const PieceTable& pieces);

// ApplyMove plays `move` of `side` into `pieces` as the game does: the mover
// takes the destination, a captured piece gets Kind -1 and X -1.
void ApplyMove(PieceTable& pieces, int side, const RuleMove& move);

// The kind a slot holds for the whole game (pawns in 1..8, the back rank in 9..16).
int16_t SlotKind(int slot);
