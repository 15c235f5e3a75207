// torvel: the game in a real window.
#include "game/main.h"
#include "platform/backend.h"
#include "platform/sdl_window.h"

int main() {
    static SdlWindow window;
    UseBackend(&window);
    RunProgram();
}
