// The desktop's keys.
#include "backends/sdl/desktop_keys.h"

// Turns a key press into a command by the key alone, keeping no state; the modifiers matter just
// for Z, M and the two Enter keys, so Shift+F11 still gives ToggleFullscreen.
DesktopCommand DesktopCommandFor(SDL_Keycode key, Uint16 modifiers) {
    // Each mask covers the left and the right key, so a nonzero result means at least one of them
    // is held.
    const bool alt = (modifiers & KMOD_ALT) != 0, ctrl = (modifiers & KMOD_CTRL) != 0;
    switch (key) {
        case SDLK_F2:
            return DesktopCommand::NewGame;
        case SDLK_BACKSPACE:
            return DesktopCommand::TakeBack;
        case SDLK_z:
            // Ctrl+Alt+Z gives None for the same reason as M below.
            return ctrl && !alt ? DesktopCommand::TakeBack : DesktopCommand::None;
        case SDLK_F10:
            return DesktopCommand::ToggleWholeMultiples;
        case SDLK_F11:
            return DesktopCommand::ToggleFullscreen;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Ctrl is not looked at here, so Ctrl+Alt+Enter toggles too.
            return alt ? DesktopCommand::ToggleFullscreen : DesktopCommand::None;
        case SDLK_F12:
            return DesktopCommand::SaveScreenshot;
        case SDLK_m:
            // Not with Alt: Ctrl+Alt is AltGr on some keyboards, typing characters.
            return ctrl && !alt ? DesktopCommand::ToggleSound : DesktopCommand::None;
        default:
            return DesktopCommand::None;
    }
}
