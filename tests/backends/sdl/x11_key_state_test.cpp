#include "backends/sdl/x11_key_state.h"

#include <gtest/gtest.h>

namespace {

using Kind = X11KeyEvent::Kind;

TEST(X11KeyState, ModifiersOfTheEvent) {
    EXPECT_EQ(ModifiersOfXState(0), KMOD_NONE);
    EXPECT_EQ(ModifiersOfXState(8), KMOD_LALT);
    EXPECT_EQ(ModifiersOfXState(4 | 16), KMOD_LCTRL | KMOD_NUM);
    EXPECT_EQ(ModifiersOfXState(1 | 2 | 64 | 128), KMOD_LSHIFT | KMOD_CAPS | KMOD_LGUI | KMOD_MODE);
    EXPECT_EQ(ModifiersOfXState(32 | 256), KMOD_NONE);  // Mod3 and the mouse buttons: none of SDL's
}

// Each SDL key press takes what the X press just before it says; a press
// after a release of the same key is new however close the two are, a
// press with no release between is the key held down.
TEST(X11KeyState, PressesAsTyped) {
    X11KeyPresses presses;
    Uint16 modifiers = 0;
    bool fresh = false;
    EXPECT_FALSE(presses.Take(modifiers, fresh));  // no X press seen

    const struct {
        X11KeyEvent Event;
        bool Taken;
        Uint16 Modifiers;
        bool New;
    } steps[] = {
        {{Kind::Press, 95, KMOD_NONE}, true, KMOD_NONE, true},  // F11
        {{Kind::Release, 95, KMOD_NONE}, false, 0, false},
        {{Kind::Press, 95, KMOD_NONE}, true, KMOD_NONE, true},   // again, 1 ms later
        {{Kind::Press, 95, KMOD_NONE}, true, KMOD_NONE, false},  // held: its repeat
        {{Kind::Press, 36, KMOD_LALT}, true, KMOD_LALT, true},   // Alt+Enter
        {{Kind::Other, 0, KMOD_NONE}, false, 0, false},          // an X event of another kind
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        presses.Saw(steps[i].Event);
        const bool taken = presses.Take(modifiers, fresh);
        ASSERT_EQ(taken, steps[i].Taken) << "step " << i;
        if (!taken) continue;
        EXPECT_EQ(modifiers, steps[i].Modifiers) << "step " << i;
        EXPECT_EQ(fresh, steps[i].New) << "step " << i;
        EXPECT_FALSE(presses.Take(modifiers, fresh)) << "step " << i << ": taken twice";
    }
    // A key let go while the window had no focus: its next press is new.
    presses.Forget();
    presses.Saw({Kind::Press, 95, KMOD_NONE});
    ASSERT_TRUE(presses.Take(modifiers, fresh));
    EXPECT_TRUE(fresh);
}

}  // namespace
