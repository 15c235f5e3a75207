// Keyboard: what was drawn is shown before the program waits for a key.
#include "platform/keyboard.h"

uint8_t ReadKey() {
    Backend& backend = CurrentBackend();
    backend.Present();
    return backend.NextKeyCode();
}

PlayerInput ReadInput() {
    Backend& backend = CurrentBackend();
    backend.Present();
    return backend.NextInput();
}

void ReportClickKey(uint8_t code) {
    CurrentBackend().ClickKeyRead(code);
}
