// The computer's turn as the rules read, straight (plain_turn.cpp): the
// reference the benchmarks measure the game's turn against, and that a test
// holds to the game's turn, event for event and pixel for pixel.
#pragma once

// PlainComputerMove plays the turn ComputerMove plays, on the same state, the
// same screen and backend, with the same results.
void PlainComputerMove();
