// Game controllers in the torvel window.
#include "backends/sdl/sdl_gamepad.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#ifdef __linux__
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {

// Out of SDL's full scale of 0xFFFF, so a bit over a third, given to both motors alike.
constexpr Uint16 RumbleStrength = 0x6000;
constexpr Uint32 RumbleMs = 120;

bool IsDirection(SDL_Keycode key) {
    return key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT;
}

}  // namespace

SDL_Keycode StickDirection(int x, int y, SDL_Keycode before) {
    // The axes come in as int, so the lowest Sint16 value, -32768, has a positive counterpart
    // here.
    const int ax = std::abs(x), ay = std::abs(y);
    const int larger = ax > ay ? ax : ay;
    // The larger axis at 12000 shows the gap: with no direction before, it is under StickPressAt
    // and gives none; with one before, it is still over StickReleaseAt and gives an arrow. That
    // arrow is chosen afresh below, so a stick rolled round its edge goes from one arrow to the
    // next without a release between.
    if (larger < StickReleaseAt || (before == SDLK_UNKNOWN && larger < StickPressAt)) {
        return SDLK_UNKNOWN;
    }
    // An exact diagonal counts as vertical: (20000, 20000) gives SDLK_DOWN.
    if (ax > ay) return x < 0 ? SDLK_LEFT : SDLK_RIGHT;
    return y < 0 ? SDLK_UP : SDLK_DOWN;
}

PadKey PadKeyForButton(SDL_GameControllerButton button) {
    // clang-format off
    static constexpr struct {
        SDL_GameControllerButton Button;
        PadKey Key;
    } Keys[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {SDLK_UP, KMOD_NONE}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {SDLK_DOWN, KMOD_NONE}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {SDLK_LEFT, KMOD_NONE}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {SDLK_RIGHT, KMOD_NONE}},
        {SDL_CONTROLLER_BUTTON_A, {SDLK_RETURN, KMOD_NONE}},
        {SDL_CONTROLLER_BUTTON_B, {SDLK_BACKSPACE, KMOD_NONE}},
        {SDL_CONTROLLER_BUTTON_START, {SDLK_F2, KMOD_NONE}},
        {SDL_CONTROLLER_BUTTON_BACK, {SDLK_m, KMOD_LCTRL}},
    };
    // clang-format on
    for (const auto& k : Keys) {
        if (k.Button == button) return k.Key;
    }
    // A default PadKey has SDLK_UNKNOWN as its key, which Button takes as nothing to press.
    return {};
}

void Gamepads::Start(const char* devices) {
    if (started_) return;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // If the watch fails, SDL's hint is left alone and SDL goes on looking by itself.
    if (started_ && Watch(devices)) UpdateBySdl();
}

// The watching thread ends first, since it pushes events into SDL, and the controllers are closed
// before their subsystem quits. Everything closed is reset, so a second call, such as the
// destructor's, finds nothing left to close. told_ stays set: a later Start does not announce a
// first controller again.
void Gamepads::Stop() {
    Unwatch();
    for (Pad& pad : pads_) {
        if (pad.Controller != nullptr) SDL_GameControllerClose(pad.Controller);
        pad = Pad{};
    }
    held_ = Held{};
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_ResetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);
    started_ = false;
}

void Gamepads::UpdateBySdl() {
    const bool update = Connected() > 0 || watch_ < 0;
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, update ? "1" : "0");
}

#ifdef __linux__
namespace {

// WatchDevices runs on a thread of its own, asleep until the devices'
// folder changes: it then wakes the window at once, and twice more a little
// later, as the device may be announced to SDL only once it has been set up.
void WatchDevices(int watch, int stop, Uint32 wake) {
    constexpr int AgainMs[] = {250, 1000};
    // An index into AgainMs, where 2 means none are due and poll sleeps without limit. A change at
    // time 0 wakes the window at 0, 250 and 1250 ms; another change in between starts the row
    // again.
    size_t again = std::size(AgainMs);  // the wakes still to come after a change
    for (;;) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {stop, POLLIN, 0}};
        const int ready = poll(fds, 2, again < std::size(AgainMs) ? AgainMs[again] : -1);
        if (ready < 0 && errno != EINTR) return;
        // The stop is looked at before the folder, so a busy folder cannot delay the join in
        // Unwatch.
        if ((fds[1].revents & POLLIN) != 0) return;
        if (ready == 0) {
            ++again;
        } else if ((fds[0].revents & POLLIN) != 0) {
            char events[4096];
            // What changed does not matter, but the queue must be emptied or the next poll would
            // return at once. The descriptor is non-blocking, so the last read fails instead of
            // sleeping.
            while (read(watch, events, sizeof events) > 0) {
            }
            again = 0;
        } else {
            // A signal interrupted the poll: revents are still the zeros set above, and the wait
            // starts over without a wake.
            continue;
        }
        SDL_Event event{};
        event.type = wake;
        SDL_PushEvent(&event);
    }
}

}  // namespace

bool Gamepads::Watch(const char* devices) {
    wake_ = SDL_RegisterEvents(1);
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    stop_ = eventfd(0, EFD_CLOEXEC);
    // IN_ATTRIB is there because a device's permissions may be set only after its file has been
    // created. Whichever step failed, Unwatch closes just the descriptors that were opened.
    if (wake_ == static_cast<Uint32>(-1) || watch_ < 0 || stop_ < 0 ||
        inotify_add_watch(watch_, devices, IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
        Unwatch();
        return false;
    }
    watcher_ = std::thread(WatchDevices, watch_, stop_, wake_);
    return true;
}

void Gamepads::Unwatch() {
    // The thread must be gone before its descriptors close, or it could poll a number the system
    // has already given to another file.
    if (watcher_.joinable()) {
        // An eventfd takes writes of eight bytes, hence the 64-bit type.
        const uint64_t one = 1;
        (void)!write(stop_, &one, sizeof one);
        watcher_.join();
    }
    if (watch_ >= 0) close(watch_);
    if (stop_ >= 0) close(stop_);
    // UpdateBySdl reads a negative watch_ as nobody watching.
    watch_ = stop_ = -1;
}
#else
bool Gamepads::Watch(const char*) {
    return false;
}
void Gamepads::Unwatch() {}
#endif

int Gamepads::Connected() const {
    int n = 0;
    for (const Pad& pad : pads_) n += pad.Controller != nullptr ? 1 : 0;
    return n;
}

Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
    for (Pad& pad : pads_) {
        // An empty slot has Id -1, the same as "no controller" in lastUsed_; the test of
        // Controller keeps the two from matching.
        if (pad.Controller != nullptr && pad.Id == id) return &pad;
    }
    return nullptr;
}

PadAction Gamepads::Handle(const SDL_Event& event, Uint64 now) {
    // wake_ is 0 until a watch has registered its event type.
    if (wake_ != 0 && event.type == wake_) {
        // A device came or went: SDL looks now, and tells of a controller.
        SDL_GameControllerUpdate();
        return {PadAction::Kind::Nothing, {}, {}};
    }
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts a device index in which; for a removed one, and in the
            // button and axis events, it is the instance id.
            return Added(event.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED:
            return Removed(event.cdevice.which);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return Button(event.cbutton.which, event.cbutton.button,
                          event.type == SDL_CONTROLLERBUTTONDOWN, now);
        case SDL_CONTROLLERAXISMOTION:
            return Axis(event.caxis.which, event.caxis.axis, event.caxis.value, now);
        default:
            // The joystick events under the controller's, and the controller's
            // others (touchpads, sensors, remapping), mean nothing here.
            if (event.type >= SDL_JOYAXISMOTION && event.type <= SDL_CONTROLLERSENSORUPDATE) {
                return {PadAction::Kind::Nothing, {}, {}};
            }
            return {};
    }
}

// Added opens a controller just connected (SDL also tells of those connected
// at the start). The first in the program's run is told of, once.
PadAction Gamepads::Added(int deviceIndex) {
    const PadAction nothing{PadAction::Kind::Nothing, {}, {}};
    // A controller already open is not opened into a second slot when SDL tells of it twice.
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr) return nothing;
    Pad* free = nullptr;
    for (Pad& pad : pads_) {
        if (pad.Controller == nullptr) {
            free = &pad;
            break;
        }
    }
    // With all MaxPads slots taken the controller stays unopened.
    if (free == nullptr) return nothing;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return nothing;
    *free = Pad{controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))};
    UpdateBySdl();
    if (told_) return nothing;
    told_ = true;
    const char* name = SDL_GameControllerName(controller);
    return {PadAction::Kind::FirstConnected, {}, name != nullptr ? name : "a controller"};
}

// Removed closes a controller gone; what it held stops repeating.
PadAction Gamepads::Removed(SDL_JoystickID id) {
    if (Pad* pad = Find(id)) {
        SDL_GameControllerClose(pad->Controller);
        *pad = Pad{};
        // When the last one goes while the folder is watched, this stops SDL's own looking.
        UpdateBySdl();
    }
    if (held_.Id == id) held_ = Held{};
    if (lastUsed_ == id) lastUsed_ = -1;
    return {PadAction::Kind::Nothing, {}, {}};
}

PadAction Gamepads::Button(SDL_JoystickID id, Uint8 button, bool down, Uint64 now) {
    const PadKey key = PadKeyForButton(static_cast<SDL_GameControllerButton>(button));
    if (Find(id) == nullptr || key.Key == SDLK_UNKNOWN) return {PadAction::Kind::Nothing, {}, {}};
    if (!down) {
        // Only the control that began the hold ends it: with Up held and then Right pressed,
        // letting go of Up leaves Right repeating.
        if (held_.Id == id && !held_.ByStick && held_.Key == key.Key) held_ = Held{};
        return {PadAction::Kind::Nothing, {}, {}};
    }
    lastUsed_ = id;
    if (IsDirection(key.Key)) return Hold(key.Key, id, false, now);
    return {PadAction::Kind::Press, key, {}};
}

PadAction Gamepads::Axis(SDL_JoystickID id, Uint8 axis, int value, Uint64 now) {
    Pad* pad = Find(id);
    if (pad == nullptr ||
        (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY)) {
        return {PadAction::Kind::Nothing, {}, {}};
    }
    (axis == SDL_CONTROLLER_AXIS_LEFTX ? pad->StickX : pad->StickY) = value;
    const SDL_Keycode before = pad->Stick;
    // An event carries one axis only, so the direction comes from both stored values.
    pad->Stick = StickDirection(pad->StickX, pad->StickY, before);
    // Movement within the same direction neither presses again nor puts off the repeat.
    if (pad->Stick == before) return {PadAction::Kind::Nothing, {}, {}};
    if (pad->Stick == SDLK_UNKNOWN) {
        // A d-pad press made since then has taken over the hold and keeps it.
        if (held_.Id == id && held_.ByStick) held_ = Held{};
        return {PadAction::Kind::Nothing, {}, {}};
    }
    lastUsed_ = id;
    return Hold(pad->Stick, id, true, now);
}

// Hold presses a direction, which repeats while it stays held.
PadAction Gamepads::Hold(SDL_Keycode key, SDL_JoystickID id, bool byStick, Uint64 now) {
    // There is one hold for all controllers, and the newest press replaces it. Pressed at 1000 ms,
    // a direction repeats at 1500, then 33 ms after each repeat is taken.
    held_ = Held{key, id, byStick, now + PadRepeatDelayMs};
    return {PadAction::Kind::Press, {key, KMOD_NONE}, {}};
}

int Gamepads::RepeatTimeLeft(Uint64 now) const {
    if (held_.Key == SDLK_UNKNOWN) return -1;
    return now >= held_.NextAt ? 0 : static_cast<int>(held_.NextAt - now);
}

SDL_Keycode Gamepads::Repeat(Uint64 now) {
    // RunTimers may call this before the time has come; nothing changes then.
    if (held_.Key == SDLK_UNKNOWN || now < held_.NextAt) return SDLK_UNKNOWN;
    // A wait that overslept repeats once, as a keyboard's repeat does not
    // pile up while nobody reads it.
    held_.NextAt = now + PadRepeatIntervalMs;
    return held_.Key;
}

void Gamepads::Rumble() {
    // Finds none before the first press, or once the controller pressed last has been removed.
    Pad* pad = Find(lastUsed_);
    if (pad != nullptr && SDL_GameControllerHasRumble(pad->Controller)) {
        SDL_GameControllerRumble(pad->Controller, RumbleStrength, RumbleStrength, RumbleMs);
    }
}
