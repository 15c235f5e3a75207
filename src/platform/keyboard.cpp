// Keyboard: what was drawn is shown before the program waits for a key.
#include "platform/keyboard.h"

#include "platform/backend.h"

uint8_t ReadKey() {
    Backend& backend = CurrentBackend();
    backend.Present();
    return backend.NextKeyCode();
}
