// The keys a click stands for. A click on a square of the board is read as
// the cursor keys that take the cursor there from the square it is on when
// the click is read (files first: right or left; then ranks: up or down),
// followed by Enter; the game reads them as if they were typed. A click
// anywhere else stands for nothing.
#pragma once

#include <cstdint>

// The longest expansion: seven steps across and seven along, two codes each,
// then Enter.
constexpr int MaxClickKeys = 7 * 2 + 7 * 2 + 1;

// ClickKeys writes the key codes that take the cursor from square (fromX,
// fromY) to square (toX, toY) and press Enter there; returns how many.
int ClickKeys(int fromX, int fromY, int toX, int toY, uint8_t (&codes)[MaxClickKeys]);

// ReadPlayerKey gives the selection loop its next key code: the next of a
// click's keys while there are any, otherwise the next key typed or the first
// key of the next click on a square (clicks elsewhere are passed over).
// False when the player asked for a new game instead, which no key stands for.
// A takeback is what runs the game's to do: one that reaches it is passed over.
bool ReadPlayerKey(uint8_t& code);

// ResetClickKeys drops what is left of a click's keys.
void ResetClickKeys();
