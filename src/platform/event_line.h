// The event log's lines: what a backend that reports the program's events
// writes for each, so that every such backend gives the very same log.
//   text X Y COLOUR SIZE "TEXT"   sound HZ   delay MS   nosound
//   key CODE   exit CODE   eof   click X Y   newgame
#pragma once

#include <cstddef>

#include "platform/backend.h"

// Writes the text event line for OutTextXY: quotes and backslashes in the
// text are preceded by a backslash.
void FormatTextEvent(char* out, size_t size, int x, int y, int colour, int textSize,
                     const char* text);

// Writes the line of an event with one number: "key 13", "sound 600",
// "delay 80", "exit 0".
void FormatNumberEvent(char* out, size_t size, const char* event, int value);

// Writes the line of an input read: "key 13", "click 210 310", "newgame".
void FormatInputEvent(char* out, size_t size, const PlayerInput& input);
