// The player's move: checking and playing the chosen piece's destination.
#pragma once

// PlayerMove takes the cursor square as the destination of SelectedSlot,
// refuses or plays it, and for a legal move runs the computer's turn.
void PlayerMove();
