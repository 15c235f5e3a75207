// Keyboard: one key code at a time, waiting until one is there.
#pragma once

#include <cstdint>

// Enter 13, Esc 27, a character key its code; a key without a character
// comes as 0 followed by its PC scan code (arrows: 72 up, 80 down, 75 left, 77 right).
uint8_t ReadKey();
