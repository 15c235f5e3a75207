// The notations of a recorded move: the panel's own ("HB1-C3", as the game
// writes it), standard algebraic notation under the game's rules ("Nc3",
// "exd5", "Rae1"; no check marks, since the game has none), and words for a
// screen reader.
#pragma once

#include <string>

#include "app/common/game_record.h"
#include "app/common/narration.h"  // SquareName

// PanelMoveText: the move as the panel writes it: piece letter (a blank for
// a pawn), origin, "-" or ":" for a capture, destination ("HB1-C3").
std::string PanelMoveText(const RecordedMove& move);
// PanelMoveLine: the numbered line of "White:" and "Black:" ("3. BF1-B5",
// "4.BB5:C6", "1.  E2-E4").
std::string PanelMoveLine(const RecordedMove& move, int number);
// PanelPairLine: one line per pair, "1. E2-E4 E7-E6", the Black move left
// out where the computer had none.
std::string PanelPairLine(const GameRecord& record, size_t index);

// CanReach: the piece of `kind` of `side` on (fromX, fromY) may move to
// (toX, toY) in `position` by the game's rules: White's as the player's moves
// are judged (a pawn's double step from rank 2 included), Black's as the
// computer's moves are made (a pawn one square only); never onto a piece of
// its own side.
bool CanReach(const RecordedPosition& position, int side, int kind, int fromX, int fromY, int toX,
              int toY);

// MoveSan: the move of `side` in standard algebraic notation, played in
// `before`: K Q R B N for the pieces, none for a pawn; "x" for a capture,
// after the pawn's file; the origin's file (else rank, else both) where
// another piece of the kind could reach the square too.
std::string MoveSan(const RecordedPosition& before, const RecordedMove& move, int side);
// MoveWords: the move said: "knight g1 to f3", "pawn e4 takes pawn on d5".
std::string MoveWords(const RecordedMove& move);

// The position in which each move of pair `index` was played.
RecordedPosition BeforeWhite(const GameRecord& record, size_t index);
RecordedPosition BeforeBlack(const GameRecord& record, size_t index);

// SanPairLine: "1. e4 e6", a king taken told after its move
// ("12. Bxe1, king taken"), the Black move left out where the computer had none.
std::string SanPairLine(const GameRecord& record, size_t index);
// PairWords: the pair said: "3. White knight g1 to f3, Black bishop c8 to b7".
std::string PairWords(const GameRecord& record, size_t index);
