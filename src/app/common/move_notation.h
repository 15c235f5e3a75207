// The notations of a recorded move: the panel's own ("HB1-C3", as the game
// writes it), and standard algebraic notation under the game's rules.
#pragma once

#include <string>

#include "app/common/game_record.h"

// PanelMoveText: the move as the panel writes it: piece letter (a blank for
// a pawn), origin, "-" or ":" for a capture, destination ("HB1-C3").
std::string PanelMoveText(const RecordedMove& move);
// PanelMoveLine: the numbered line of "White:" and "Black:" ("3. BF1-B5",
// "4.BB5:C6", "1.  E2-E4").
std::string PanelMoveLine(const RecordedMove& move, int number);
// PanelMovePairs: one line per pair, "1. E2-E4 E7-E6", the Black move left
// out where the computer had none.
std::string PanelPairLine(const GameRecord& record, size_t index);
