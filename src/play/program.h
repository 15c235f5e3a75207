// Start-up and the selection loop: the program's entry and its only loop.
#pragma once

// RunProgram starts the graphics, draws the screen and pieces, and runs the
// selection loop until Esc, which ends the program through Halt(0).
[[noreturn]] void RunProgram();
