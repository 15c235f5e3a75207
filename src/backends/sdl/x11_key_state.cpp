// The X key events. Decoded apart from the rest: the X headers that
// SDL_syswm.h brings define names (None, Status, ...) the rest would clash with.
#include "backends/sdl/x11_key_state.h"

#include <SDL_syswm.h>

void EnableX11KeyEvents() {
    // SDL leaves these events off by default; without them no press reaches Saw, and Take returns
    // false.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11KeyEvent ReadX11KeyEvent(const SDL_Event& event) {
    X11KeyEvent key;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr) return key;
    const SDL_SysWMmsg& msg = *event.syswm.msg;
    if (msg.subsystem != SDL_SYSWM_X11) return key;
    const XEvent& x = msg.msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return key;
    key.What = x.type == KeyPress ? X11KeyEvent::Kind::Press : X11KeyEvent::Kind::Release;
    key.Keycode = x.xkey.keycode;
    key.Modifiers = ModifiersOfXState(x.xkey.state);
#else
    (void)event;
#endif
    return key;
}

// A state of 5 gives KMOD_LSHIFT with KMOD_LCTRL. X's state does not tell left from right, so the
// left key stands for both; bits outside the table are dropped.
Uint16 ModifiersOfXState(unsigned state) {
    static constexpr struct {
        unsigned Mask;
        Uint16 Modifier;
    } Bits[] = {{1, KMOD_LSHIFT}, {2, KMOD_CAPS},  {4, KMOD_LCTRL}, {8, KMOD_LALT},
                {16, KMOD_NUM},   {64, KMOD_LGUI}, {128, KMOD_MODE}};
    Uint16 modifiers = KMOD_NONE;
    for (const auto& bit : Bits) {
        if ((state & bit.Mask) != 0) modifiers = static_cast<Uint16>(modifiers | bit.Modifier);
    }
    return modifiers;
}

void X11KeyPresses::Saw(const X11KeyEvent& event) {
    // Whatever the event, an earlier press not yet taken lapses, so its modifiers cannot pass to a
    // later SDL key press.
    pending_ = false;
    const size_t code = event.Keycode % 256;
    switch (event.What) {
        case X11KeyEvent::Kind::Press:
            pending_ = true;
            modifiers_ = event.Modifiers;
            // Read before held_ is set: press, press gives true then false, while a release
            // between them makes the second true again.
            newPress_ = !held_[code];
            held_[code] = true;
            break;
        case X11KeyEvent::Kind::Release:
            held_[code] = false;
            break;
        case X11KeyEvent::Kind::Other:
            break;
    }
}

// Each press can be taken once; on false both outputs keep the caller's values.
bool X11KeyPresses::Take(Uint16& modifiers, bool& newPress) {
    if (!pending_) return false;
    pending_ = false;
    modifiers = modifiers_;
    newPress = newPress_;
    return true;
}
