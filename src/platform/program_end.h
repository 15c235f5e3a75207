// Ending the program at once with an exit code.
#pragma once

[[noreturn]] void Halt(int exitCode);
