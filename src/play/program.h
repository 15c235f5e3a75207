// Start-up and the selection loop: the program's entry and its only loop.
#pragma once

// RunProgram starts the graphics, draws the screen and pieces, and runs the
// selection loop until Esc, which ends the program through Halt(0). When the
// player asks for a new game it starts over from start-up, all state back to
// zero, in the display already open.
[[noreturn]] void RunProgram();
