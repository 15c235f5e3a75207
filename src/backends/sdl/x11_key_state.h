// The X key events behind SDL's key events, read from the window system's
// own events that SDL hands on just before its key event. SDL's key event
// carries SDL's keyboard state of the moment it is made, which a
// resynchronisation with the keyboard (on a focus change) can set to keys
// pressed after those still queued; and SDL takes a release and a press of
// the same key a millisecond apart for the key's repeat. The X events say
// how each press was typed: its modifiers, and whether the key was let go
// before it (X reports a held key's repeats as presses alone).
#pragma once

#include <SDL.h>

#include <bitset>

// X11KeyEvent: an X key press or release: its key code and the modifiers
// held as it was typed, as SDL's modifiers.
struct X11KeyEvent {
    enum class Kind { Other, Press, Release };
    Kind What = Kind::Other;
    unsigned Keycode = 0;
    Uint16 Modifiers = KMOD_NONE;
};

// EnableX11KeyEvents asks SDL for the window system's events.
void EnableX11KeyEvents();

// ReadX11KeyEvent: the X key event an SDL_SYSWMEVENT carries (Other for any
// other event, and under another window system).
X11KeyEvent ReadX11KeyEvent(const SDL_Event& event);

// ModifiersOfXState: an X key event's state (Shift 1, Lock 2, Control 4,
// Mod1 (Alt) 8, Mod2 (NumLock) 16, Mod4 (Super) 64, Mod5 (AltGr) 128, as the
// common keymaps bind them) as SDL's modifiers.
Uint16 ModifiersOfXState(unsigned state);

// X11KeyPresses follows the X key events, for the SDL key press that comes
// next: Saw each X event as it is read, Take at each SDL key press.
class X11KeyPresses {
  public:
    void Saw(const X11KeyEvent& event);
    // Take: for the SDL key press just read, the modifiers it was typed
    // with and whether it is a new press (not a held key's repeat); false
    // when no X press came just before it (another window system, or a
    // press SDL made up itself).
    bool Take(Uint16& modifiers, bool& newPress);
    // Forget: the keys let go while the window had no focus are not seen.
    void Forget() { held_.reset(); }

  private:
    std::bitset<256> held_;
    bool pending_ = false;  // an X press came, its SDL key press not yet
    Uint16 modifiers_ = KMOD_NONE;
    bool newPress_ = false;
};
