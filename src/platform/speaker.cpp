// Speaker and timing. Delay shows the screen first, so that a message drawn
// while its tone sounds is seen for the tone's whole length.
#include "platform/speaker.h"

#include "platform/backend.h"

void Sound(int hz) {
    CurrentBackend().StartTone(hz);
}

void NoSound() {
    CurrentBackend().StopTone();
}

void Delay(int ms) {
    Backend& backend = CurrentBackend();
    backend.Present();
    backend.Wait(ms);
}
