// Keyboard: what was drawn is shown before the program waits for input.
#include "platform/keyboard.h"

PlayerInput ReadInput() {
    Backend& backend = CurrentBackend();
    backend.Present();
    return backend.NextInput();
}

void ReportClickKey(uint8_t code) {
    if (GameObserver* observer = CurrentObserver()) observer->ClickKeyRead(code);
}
