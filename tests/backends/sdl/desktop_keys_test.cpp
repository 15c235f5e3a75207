/*
 * Checks which key presses DesktopCommandFor takes as commands and which it leaves to the game as
 * C::None. Each row of one table gives a key, a modifier state and the wanted answer. In these
 * rows the command F keys and Backspace work with or without a modifier, Enter needs Alt, and the
 * letters need Ctrl without Alt.
 */
#include "backends/sdl/desktop_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopKeys, CommandsAndTheGamesKeys) {
    using C = DesktopCommand;
    const struct {
        SDL_Keycode Key;
        // An SDL bit mask in which left and right keys have separate bits, hence the rows for both
        // sides. KMOD_RCTRL | KMOD_SHIFT sets three bits, so comparing the mask for equality with
        // one Ctrl bit would miss it.
        Uint16 Modifiers;
        C Want;
    } cases[] = {
        {SDLK_F2, KMOD_NONE, C::NewGame},
        {SDLK_F2, KMOD_LSHIFT, C::NewGame},
        {SDLK_F11, KMOD_NONE, C::ToggleFullscreen},
        {SDLK_F11, KMOD_LSHIFT, C::ToggleFullscreen},
        {SDLK_RETURN, KMOD_LALT, C::ToggleFullscreen},
        {SDLK_RETURN, KMOD_RALT, C::ToggleFullscreen},
        {SDLK_KP_ENTER, KMOD_LALT, C::ToggleFullscreen},
        {SDLK_F10, KMOD_NONE, C::ToggleWholeMultiples},
        {SDLK_F10, KMOD_LSHIFT, C::ToggleWholeMultiples},
        {SDLK_F12, KMOD_NONE, C::SaveScreenshot},
        {SDLK_F12, KMOD_LCTRL, C::SaveScreenshot},
        {SDLK_BACKSPACE, KMOD_NONE, C::TakeBack},
        {SDLK_BACKSPACE, KMOD_LSHIFT, C::TakeBack},
        {SDLK_z, KMOD_LCTRL, C::TakeBack},
        {SDLK_z, KMOD_RCTRL, C::TakeBack},
        {SDLK_m, KMOD_LCTRL, C::ToggleSound},
        {SDLK_m, KMOD_RCTRL | KMOD_SHIFT, C::ToggleSound},
        // The game's keys, with or without modifiers, stay the game's.
        {SDLK_RETURN, KMOD_NONE, C::None},
        {SDLK_RETURN, KMOD_LSHIFT, C::None},
        {SDLK_KP_ENTER, KMOD_NONE, C::None},
        {SDLK_m, KMOD_NONE, C::None},
        {SDLK_m, KMOD_LSHIFT, C::None},             // a capital M moves the cursor
        {SDLK_m, KMOD_LCTRL | KMOD_RALT, C::None},  // AltGr on some layouts
        {SDLK_z, KMOD_NONE, C::None},
        {SDLK_z, KMOD_LCTRL | KMOD_RALT, C::None},
        {SDLK_F1, KMOD_NONE, C::None},
        {SDLK_F3, KMOD_NONE, C::None},
        {SDLK_F9, KMOD_NONE, C::None},
        {SDLK_ESCAPE, KMOD_LALT, C::None},
        {SDLK_UP, KMOD_LCTRL, C::None},
        {SDLK_LALT, KMOD_LALT, C::None},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT, so one run reports each wrong row, told apart by its key name
        // and modifiers.
        EXPECT_EQ(DesktopCommandFor(c.Key, c.Modifiers), c.Want)
            << SDL_GetKeyName(c.Key) << " with modifiers 0x" << std::hex << c.Modifiers;
    }
}

}  // namespace
