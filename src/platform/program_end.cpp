// Ending the program: the backend decides what ending means (the process
// exits in the window, the caller is told in the headless runner).
#include "platform/program_end.h"

#include <cstdlib>

#include "platform/backend.h"

void Halt(int exitCode) {
    CurrentBackend().EndProgram(exitCode);
    std::abort();  // EndProgram never returns; this keeps the promise if one did
}
