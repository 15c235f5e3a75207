// Game controllers in the torvel window.
#include "backends/sdl/sdl_gamepad.h"

#include <cstdlib>

namespace {

constexpr Uint16 RumbleStrength = 0x6000;
constexpr Uint32 RumbleMs = 120;

bool IsDirection(SDL_Keycode key) {
    return key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT;
}

}  // namespace

SDL_Keycode StickDirection(int x, int y, SDL_Keycode before) {
    const int ax = std::abs(x), ay = std::abs(y);
    const int larger = ax > ay ? ax : ay;
    if (larger < StickReleaseAt || (before == SDLK_UNKNOWN && larger < StickPressAt)) {
        return SDLK_UNKNOWN;
    }
    if (ax > ay) return x < 0 ? SDLK_LEFT : SDLK_RIGHT;
    return y < 0 ? SDLK_UP : SDLK_DOWN;
}

PadKey PadKeyForButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return {SDLK_UP, KMOD_NONE};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return {SDLK_DOWN, KMOD_NONE};
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return {SDLK_LEFT, KMOD_NONE};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return {SDLK_RIGHT, KMOD_NONE};
        case SDL_CONTROLLER_BUTTON_A:
            return {SDLK_RETURN, KMOD_NONE};
        case SDL_CONTROLLER_BUTTON_B:
            return {SDLK_BACKSPACE, KMOD_NONE};
        case SDL_CONTROLLER_BUTTON_START:
            return {SDLK_F2, KMOD_NONE};
        case SDL_CONTROLLER_BUTTON_BACK:
            return {SDLK_m, KMOD_LCTRL};
        default:
            return {};
    }
}

void Gamepads::Start() {
    if (started_) return;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void Gamepads::Stop() {
    for (Pad& pad : pads_) {
        if (pad.Controller != nullptr) SDL_GameControllerClose(pad.Controller);
        pad = Pad{};
    }
    held_ = Held{};
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

int Gamepads::Connected() const {
    int n = 0;
    for (const Pad& pad : pads_) n += pad.Controller != nullptr ? 1 : 0;
    return n;
}

Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
    for (Pad& pad : pads_) {
        if (pad.Controller != nullptr && pad.Id == id) return &pad;
    }
    return nullptr;
}

PadAction Gamepads::Handle(const SDL_Event& event, Uint64 now) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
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
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr) return nothing;
    Pad* free = nullptr;
    for (Pad& pad : pads_) {
        if (pad.Controller == nullptr) {
            free = &pad;
            break;
        }
    }
    if (free == nullptr) return nothing;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return nothing;
    *free = Pad{controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))};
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
    }
    if (held_.Id == id) held_ = Held{};
    if (lastUsed_ == id) lastUsed_ = -1;
    return {PadAction::Kind::Nothing, {}, {}};
}

PadAction Gamepads::Button(SDL_JoystickID id, Uint8 button, bool down, Uint64 now) {
    const PadKey key = PadKeyForButton(static_cast<SDL_GameControllerButton>(button));
    if (Find(id) == nullptr || key.Key == SDLK_UNKNOWN) return {PadAction::Kind::Nothing, {}, {}};
    if (!down) {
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
    pad->Stick = StickDirection(pad->StickX, pad->StickY, before);
    if (pad->Stick == before) return {PadAction::Kind::Nothing, {}, {}};
    if (pad->Stick == SDLK_UNKNOWN) {
        if (held_.Id == id && held_.ByStick) held_ = Held{};
        return {PadAction::Kind::Nothing, {}, {}};
    }
    lastUsed_ = id;
    return Hold(pad->Stick, id, true, now);
}

// Hold presses a direction, which repeats while it stays held.
PadAction Gamepads::Hold(SDL_Keycode key, SDL_JoystickID id, bool byStick, Uint64 now) {
    held_ = Held{key, id, byStick, now + PadRepeatDelayMs};
    return {PadAction::Kind::Press, {key, KMOD_NONE}, {}};
}

int Gamepads::RepeatTimeLeft(Uint64 now) const {
    if (held_.Key == SDLK_UNKNOWN) return -1;
    return now >= held_.NextAt ? 0 : static_cast<int>(held_.NextAt - now);
}

SDL_Keycode Gamepads::Repeat(Uint64 now) {
    if (held_.Key == SDLK_UNKNOWN || now < held_.NextAt) return SDLK_UNKNOWN;
    // A wait that overslept repeats once, as a keyboard's repeat does not
    // pile up while nobody reads it.
    held_.NextAt = now + PadRepeatIntervalMs;
    return held_.Key;
}

void Gamepads::Rumble() {
    Pad* pad = Find(lastUsed_);
    if (pad != nullptr && SDL_GameControllerHasRumble(pad->Controller)) {
        SDL_GameControllerRumble(pad->Controller, RumbleStrength, RumbleStrength, RumbleMs);
    }
}
