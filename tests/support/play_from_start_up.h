// PlayFromStartUp: a whole game from start-up on the headless runner's
// backend, for the tests, the soak test and the fuzz targets alike (no test
// framework needed).
#pragma once

#include "backends/headless/headless_backend.h"
#include "platform/graphics.h"
#include "play/program.h"
#include "state/position.h"

// PlayFromStartUp runs the program from start-up, all at zero, on the
// backend and observer in use, until it ends or its inputs run out.
inline void PlayFromStartUp() {
    ResetProgramState();
    ResetGraphics();
    try {
        RunProgram();
    } catch (const ProgramEnded&) {
    } catch (const KeysRanOut&) {
    }
    UseBackend(nullptr);
}
