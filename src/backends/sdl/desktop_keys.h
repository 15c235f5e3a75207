// The desktop's own keys in the torvel window: a new game, a takeback, fullscreen,
// whole multiples, screenshot and sound. They are handled by the window and
// never reach the game.
#pragma once

#include <SDL.h>

enum class DesktopCommand {
    None,
    NewGame,
    TakeBack,
    ToggleFullscreen,
    ToggleWholeMultiples,
    SaveScreenshot,
    ToggleSound
};

// DesktopCommandFor names the command of a key press: F2 starts a new game,
// Backspace and Ctrl+Z take back the last move (keys the game would read and
// ignore), Alt+Enter (either Enter) and F11 toggle fullscreen, F10 the scaling by
// whole multiples only (a key the game would read and ignore), F12 saves a
// screenshot, Ctrl+M turns the sound off and on; every other key is the
// game's (None).
DesktopCommand DesktopCommandFor(SDL_Keycode key, Uint16 modifiers);
