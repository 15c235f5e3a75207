// The player's move: checking and playing the chosen piece's destination.
#pragma once

// PlayerMove takes the cursor square as the destination of SelectedSlot,
// refuses or plays it, and for a legal move runs the computer's turn.
void PlayerMove();

// WhiteMoveAllowed: whether PlayerMove would play the White piece of `slot`
// to (toX, toY): no White piece stands there and the piece's rule allows the
// move. Board may be rebuilt from GamePieces on the way (the pawn's rule reads it).
bool WhiteMoveAllowed(int slot, int toX, int toY);
