// Game controllers in the torvel window, through SDL's game controller
// interface (SDL's own mapping database, and SDL_GAMECONTROLLERCONFIG as SDL
// reads it). Each control stands for a key of the keyboard, which the window
// then handles as that key: the game only ever sees keys.
//   d-pad, left stick  the arrows (repeated while held, as a keyboard does)
//   A (south)          Enter
//   B (east)           Backspace: take back a move
//   Start              F2: a new game
//   Back (Select)      Ctrl+M: the sound off and on
// Controllers come and go while the program runs. SDL reads the controllers
// connected as it waits for events; with none, it would still wake every
// 3 s to look for one plugged in. On Linux the window does without that:
// while none is connected SDL does not look, and a thread that sleeps until
// the folder of input devices changes wakes the window to look then.
#pragma once

#include <SDL.h>

#include <string>
#include <thread>

// PadKey: the key a control stands for.
struct PadKey {
    SDL_Keycode Key = SDLK_UNKNOWN;
    Uint16 Modifiers = KMOD_NONE;
};

// PadAction: what one of SDL's events meant to the controllers.
struct PadAction {
    enum class Kind { NotPads, Nothing, Press, FirstConnected };
    Kind What = Kind::NotPads;
    PadKey Press;      // Press: the key pressed
    std::string Name;  // FirstConnected: the controller's name
};

// The repeat of a held direction: after half a second, then 30 times a
// second, as desktop keyboards repeat by default.
constexpr Uint64 PadRepeatDelayMs = 500;
constexpr Uint64 PadRepeatIntervalMs = 33;

// The left stick points in a direction once its larger axis is past half
// way, and stops pointing once that axis is back under a third: the gap keeps
// a stick held near the edge from pressing again and again.
constexpr int StickPressAt = 16384;
constexpr int StickReleaseAt = 10923;

// StickDirection: the arrow a stick at (x, y) points to (SDL's axes: y grows
// downwards), given the one it pointed to before (SDLK_UNKNOWN: none), or
// SDLK_UNKNOWN in the dead zone. Of the two axes the larger one counts.
SDL_Keycode StickDirection(int x, int y, SDL_Keycode before);

// PadKeyForButton: the key of a controller's button; SDLK_UNKNOWN for the
// buttons that do nothing.
PadKey PadKeyForButton(SDL_GameControllerButton button);

class Gamepads {
  public:
    ~Gamepads() { Stop(); }

    // Start opens SDL's game controller interface; the controllers already
    // connected then come as events. Without it the window plays on as it
    // would without controllers. `devices`: the folder whose changes tell
    // of a controller plugged in (where it cannot be watched, SDL looks
    // every 3 s).
    void Start(const char* devices = "/dev/input");
    void Stop();

    // Handle takes a controller's event at time `now` (ms). An event that is
    // not a controller's is NotPads, for the window's other handlers.
    PadAction Handle(const SDL_Event& event, Uint64 now);

    // RepeatTimeLeft: the ms until the held direction repeats, -1 when none is
    // held; Repeat gives its key when its time has come (else SDLK_UNKNOWN).
    int RepeatTimeLeft(Uint64 now) const;
    SDL_Keycode Repeat(Uint64 now);

    // Rumble shakes the controller pressed last, briefly, where it can.
    void Rumble();

    int Connected() const;

  private:
    static constexpr int MaxPads = 8;
    struct Pad {
        SDL_GameController* Controller = nullptr;
        SDL_JoystickID Id = -1;
        SDL_Keycode Stick = SDLK_UNKNOWN;  // where its left stick points
        int StickX = 0, StickY = 0;
    };
    // Held: the direction held down, by which controller and control.
    struct Held {
        SDL_Keycode Key = SDLK_UNKNOWN;
        SDL_JoystickID Id = -1;
        bool ByStick = false;
        Uint64 NextAt = 0;  // when it repeats
    };

    Pad* Find(SDL_JoystickID id);
    PadAction Added(int deviceIndex);
    PadAction Removed(SDL_JoystickID id);
    PadAction Button(SDL_JoystickID id, Uint8 button, bool down, Uint64 now);
    PadAction Axis(SDL_JoystickID id, Uint8 axis, int value, Uint64 now);
    PadAction Hold(SDL_Keycode key, SDL_JoystickID id, bool byStick, Uint64 now);
    bool Watch(const char* devices);
    void Unwatch();
    // UpdateBySdl lets SDL read the controllers as it waits while one is
    // connected, or while nothing watches for one plugged in.
    void UpdateBySdl();

    bool started_ = false;
    bool told_ = false;  // a controller has been told of in this run
    Pad pads_[MaxPads];
    Held held_;
    SDL_JoystickID lastUsed_ = -1;
    // The watch of the devices' folder: inotify's descriptor, the one that
    // stops the watching thread, and the event type it wakes the window with.
    int watch_ = -1, stop_ = -1;
    Uint32 wake_ = 0;
    std::thread watcher_;
};
