// The computer's turn, as the game sequences it.
#pragma once

// ComputerMove is the computer's whole turn after a legal White move: it
// shows White's move ("White:" and the piece on its new square), thinks
// (the search, with the panel changing at each improvement) and plays and
// shows Black's move ("Black:", the capture, the piece moved).
void ComputerMove();
