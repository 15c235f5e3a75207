// The COMMENTS panel's variable part and the move notation of every move text.
#pragma once

#include <cstdint>

#include "game/position.h"

// ShowComments redraws the expected line, "Exp. Value:", "Value:" and
// "Perfect Move:" for the root move just recorded in BestLine[1], and sets
// RootBest to ReplyBest.
void ShowComments();

// The six-character move text: piece letter, origin, ":" or "-", destination.
// A kind outside 1..6 gets the pawn's blank letter.
void BuildMoveText(ShortText& out, int kind, int fromX, int fromY, int toX, int toY, bool capture);
// The numbered move line of "White:" and "Black:": MoveNumber, ". " (or "."
// for a capture), then the move text.
void BuildMoveLine(ShortText& out, int kind, int fromX, int fromY, int toX, int toY, bool capture);
