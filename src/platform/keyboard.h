// Keyboard: one key code at a time, waiting until one is there.
#pragma once

#include <cstdint>

#include "platform/backend.h"

// Enter 13, Esc 27, a character key its code; a key without a character
// comes as 0 followed by its PC scan code (arrows: 72 up, 80 down, 75 left, 77 right).
uint8_t ReadKey();

// ReadInput is ReadKey for a reader that also takes clicks and the request
// for a new game: the next of them, waiting until one is there.
PlayerInput ReadInput();

// ReportClickKey tells the backend of a key code read that a click stood for.
void ReportClickKey(uint8_t code);
