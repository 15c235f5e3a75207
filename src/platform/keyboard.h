// Keyboard: the player's next input, waiting until there is one, and the
// game's key codes.
#pragma once

#include <cstdint>

#include "platform/backend.h"

// The key codes the game knows: Enter 13, Esc 27, a character key its code;
// a key without a character comes as 0 followed by its PC scan code (the
// arrows: 72 up, 80 down, 75 left, 77 right).
namespace KeyCode {
constexpr uint8_t ArrowPrefix = 0;
constexpr uint8_t Up = 72, Down = 80, Left = 75, Right = 77;
constexpr uint8_t Enter = 13, Esc = 27;
}  // namespace KeyCode

// ReadInput shows what was drawn and gives the next key, click or request
// for a new game.
PlayerInput ReadInput();

// ReportClickKey tells the observer of a key code read that a click stood for.
void ReportClickKey(uint8_t code);
