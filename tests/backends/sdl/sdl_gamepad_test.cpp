// Game controllers in the window: SDL's virtual joystick, given a game
// controller mapping of its own through SDL_GAMECONTROLLERCONFIG, pressed
// while the real window reads its events (SDL's dummy video driver, so no
// display is needed).
#include "backends/sdl/sdl_gamepad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/sdl_window.h"
#include "platform/event_log.h"
#include "support/played_game.h"
#include "support/temp_folder.h"

namespace {

// The virtual controller's own layout, unlike SDL's order of buttons, so that
// only a window that reads it through the mapping gets the right keys.
enum RawButton { RawBack, RawStart, RawB, RawA, RawX, RawY, RawButtons };
enum RawAxis { RawRightX, RawRightY, RawLeftX, RawLeftY, RawAxes };
constexpr const char* PadName = "Torvel test pad";
constexpr const char* Layout =
    "a:b3,b:b2,back:b0,start:b1,x:b4,y:b5,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,"
    "leftx:a2,lefty:a3,rightx:a0,righty:a1,";

int RumbleCount = 0;  // rumbles asked of every virtual controller

int CountRumble(void*, Uint16 low, Uint16 high) {
    if (low > 0 || high > 0) ++RumbleCount;
    return 0;
}

SDL_VirtualJoystickDesc PadDescription() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = RawAxes;
    desc.nbuttons = RawButtons;
    desc.nhats = 1;
    desc.name = PadName;
    desc.Rumble = CountRumble;
    return desc;
}

// PadMapping: the mapping line of the virtual controller, whose GUID SDL
// makes from its description. (Without one, SDL would map a virtual
// controller's buttons and axes in its own order.)
std::string PadMapping() {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const SDL_VirtualJoystickDesc desc = PadDescription();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    char guid[64] = "";
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    // A mapping's GUID leaves out the name's checksum (characters 4 to 7),
    // which SDL matches apart: with it, SDL finds no mapping.
    std::string line = guid;
    line.replace(4, 4, "0000");
    return line + "," + PadName + "," + Layout;
}

// VirtualPad: one virtual controller, connected while it lives.
class VirtualPad {
  public:
    VirtualPad() {
        const SDL_VirtualJoystickDesc desc = PadDescription();
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = SDL_JoystickOpen(index_);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { Unplug(); }
    void Unplug() {
        if (joystick_ == nullptr) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        SDL_PumpEvents();
    }
    // Each change is read by SDL at its next look at the controllers.
    void Button(int raw, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, raw, down ? 1 : 0);
        SDL_PumpEvents();
    }
    void Hat(Uint8 value) {
        SDL_JoystickSetVirtualHat(joystick_, 0, value);
        SDL_PumpEvents();
    }
    void Axis(int raw, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, raw, static_cast<Sint16>(value));
        SDL_PumpEvents();
    }

  private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// A control of the virtual controller, pressed and let go.
struct Control {
    enum Kind { Button, Hat, Axis } What;
    int Raw;    // the button or axis
    int Value;  // the hat's direction or the axis's value
};

void Press(VirtualPad& pad, const Control& c, bool down) {
    switch (c.What) {
        case Control::Button:
            pad.Button(c.Raw, down);
            break;
        case Control::Hat:
            pad.Hat(down ? static_cast<Uint8>(c.Value) : SDL_HAT_CENTERED);
            break;
        case Control::Axis:
            pad.Axis(c.Raw, down ? c.Value : 0);
            break;
    }
}

void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

// The mark that ends what a test reads: F9, a key no control stands for.
Uint32 PushMark(Uint32, void*) {
    PushKey(SDLK_F9);
    return 0;
}

// ReadToMark reads what the window gives until the mark, pushed after what
// is already there, or `ms` from now.
std::vector<PlayerInput> ReadToMark(SdlWindow& window, Uint32 ms = 0) {
    SDL_PumpEvents();
    if (ms == 0) {
        PushMark(0, nullptr);
    } else {
        SDL_AddTimer(ms, PushMark, nullptr);
    }
    std::vector<PlayerInput> read;
    while (read.size() < 2 || read[read.size() - 2] != PlayerInput::Key(0) ||
           read.back() != PlayerInput::Key(67)) {
        read.push_back(window.NextInput());
    }
    read.resize(read.size() - 2);
    return read;
}

// Plugged: a controller plugged in, which the window has seen come (SDL
// tells of its controls only once it has been opened).
std::unique_ptr<VirtualPad> Plugged(SdlWindow& window) {
    auto pad = std::make_unique<VirtualPad>();
    EXPECT_EQ(ReadToMark(window), std::vector<PlayerInput>{});
    return pad;
}

std::string WindowTitle() {
    for (Uint32 id = 1; id < 16; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return SDL_GetWindowTitle(w);
    }
    return "";
}

class PadWindow : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy driver's window never has the focus, without which SDL
        // holds the controllers' events back.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        setenv("SDL_GAMECONTROLLERCONFIG", PadMapping().c_str(), 1);
        char cause[200] = "";
        ASSERT_TRUE(window.OpenDisplay(cause, sizeof cause)) << cause;
        RumbleCount = 0;
    }

    SdlWindow window;
};

using Inputs = std::vector<PlayerInput>;
constexpr PlayerInput Enter = PlayerInput::Key(13);
const Inputs Up = {PlayerInput::Key(0), PlayerInput::Key(72)};
const Inputs Down = {PlayerInput::Key(0), PlayerInput::Key(80)};
const Inputs Left = {PlayerInput::Key(0), PlayerInput::Key(75)};
const Inputs Right = {PlayerInput::Key(0), PlayerInput::Key(77)};

// Each control gives what its key gives, read by the window in turn.
TEST_F(PadWindow, EachControlIsItsKey) {
    const auto plugged = Plugged(window);
    VirtualPad& pad = *plugged;
    const struct {
        const char* Name;
        Control Pressed;
        SDL_Keycode Key;
        Uint16 Modifiers;
        Inputs Want;
    } cases[] = {
        {"d-pad up", {Control::Hat, 0, SDL_HAT_UP}, SDLK_UP, KMOD_NONE, Up},
        {"d-pad down", {Control::Hat, 0, SDL_HAT_DOWN}, SDLK_DOWN, KMOD_NONE, Down},
        {"d-pad left", {Control::Hat, 0, SDL_HAT_LEFT}, SDLK_LEFT, KMOD_NONE, Left},
        {"d-pad right", {Control::Hat, 0, SDL_HAT_RIGHT}, SDLK_RIGHT, KMOD_NONE, Right},
        {"stick up", {Control::Axis, RawLeftY, -32768}, SDLK_UP, KMOD_NONE, Up},
        {"stick down", {Control::Axis, RawLeftY, 32767}, SDLK_DOWN, KMOD_NONE, Down},
        {"stick left", {Control::Axis, RawLeftX, -30000}, SDLK_LEFT, KMOD_NONE, Left},
        {"stick right", {Control::Axis, RawLeftX, 20000}, SDLK_RIGHT, KMOD_NONE, Right},
        {"A", {Control::Button, RawA, 0}, SDLK_RETURN, KMOD_NONE, {Enter}},
        {"B", {Control::Button, RawB, 0}, SDLK_BACKSPACE, KMOD_NONE, {PlayerInput::TakeBack()}},
        {"Start", {Control::Button, RawStart, 0}, SDLK_F2, KMOD_NONE, {PlayerInput::NewGame()}},
        // Not the game's: nothing at all.
        {"X", {Control::Button, RawX, 0}, SDLK_UNKNOWN, KMOD_NONE, {}},
        {"Y", {Control::Button, RawY, 0}, SDLK_UNKNOWN, KMOD_NONE, {}},
        {"right stick", {Control::Axis, RawRightX, 32767}, SDLK_UNKNOWN, KMOD_NONE, {}},
        {"left stick in its dead zone",
         {Control::Axis, RawLeftX, 12000},
         SDLK_UNKNOWN,
         KMOD_NONE,
         {}},
    };
    for (const auto& c : cases) {
        Press(pad, c.Pressed, true);
        Press(pad, c.Pressed, false);
        EXPECT_EQ(ReadToMark(window), c.Want) << c.Name;
        if (c.Key != SDLK_UNKNOWN) PushKey(c.Key, c.Modifiers);
        EXPECT_EQ(ReadToMark(window), c.Want) << c.Name << ", its key";
    }
}

// Back turns the sound off and on, as Ctrl+M does, each from where the other
// left it, and the title says so.
TEST_F(PadWindow, BackTurnsTheSoundOffAndOn) {
    const auto plugged = Plugged(window);
    const Control back{Control::Button, RawBack, 0};
    const struct {
        bool ByPad;
        bool Off;  // the sound is off after it
    } presses[] = {{true, true},  {true, false}, {false, true},
                   {true, false}, {true, true},  {false, false}};
    EXPECT_EQ(WindowTitle().find("(sound off)"), std::string::npos);
    for (const auto& p : presses) {
        if (p.ByPad) {
            Press(*plugged, back, true);
            Press(*plugged, back, false);
        } else {
            PushKey(SDLK_m, KMOD_LCTRL);
        }
        EXPECT_EQ(ReadToMark(window), Inputs{});
        EXPECT_EQ(WindowTitle().find("(sound off)") != std::string::npos, p.Off)
            << (&p - presses) << ": " << WindowTitle();
    }
}

// A held direction repeats; let go, turned to the dead zone, or unplugged,
// it stops (the mark comes ten repeats after the last).
TEST_F(PadWindow, HeldDirectionsRepeatUntilLetGo) {
    const Control right{Control::Hat, 0, SDL_HAT_RIGHT};
    const Control stickUp{Control::Axis, RawLeftY, -32768};
    const struct {
        const char* Name;
        Control Held;
        Inputs Want;
        int Stop;  // 0: let go, 1: unplugged
    } cases[] = {
        {"d-pad let go", right, Right, 0},
        {"stick let go", stickUp, Up, 0},
        {"d-pad unplugged", right, Right, 1},
        {"stick unplugged", stickUp, Up, 1},
    };
    for (const auto& c : cases) {
        const auto plugged = Plugged(window);
        VirtualPad& pad = *plugged;
        Press(pad, c.Held, true);
        Inputs read;
        while (read.size() < 6) read.push_back(window.NextInput());
        EXPECT_EQ(read, Joined(Joined(c.Want, c.Want), c.Want)) << c.Name;
        if (c.Stop == 0) {
            Press(pad, c.Held, false);
        } else {
            pad.Unplug();
        }
        EXPECT_EQ(ReadToMark(window, 10 * PadRepeatIntervalMs), Inputs{}) << c.Name;
    }
}

// Controllers come and go; the first one is told of in the title.
TEST_F(PadWindow, FirstControllerIsTold) {
    EXPECT_EQ(ReadToMark(window), Inputs{});
    EXPECT_EQ(WindowTitle(), "Torvel");
    {
        const auto first = Plugged(window);
        EXPECT_NE(WindowTitle().find(PadName), std::string::npos) << WindowTitle();
        EXPECT_NE(WindowTitle().find("B takes back"), std::string::npos) << WindowTitle();
    }
    PushKey(SDLK_m, KMOD_LCTRL);  // the sound off and on: the message goes
    PushKey(SDLK_m, KMOD_LCTRL);
    EXPECT_EQ(ReadToMark(window), Inputs{});
    EXPECT_EQ(WindowTitle(), "Torvel");
    const auto second = Plugged(window);
    EXPECT_EQ(WindowTitle(), "Torvel") << "told once, not again";
    second->Button(RawA, true);
    second->Button(RawA, false);
    EXPECT_EQ(ReadToMark(window), Inputs{Enter});
}

// A refused move (a brief notice) rumbles the controller last used, unless
// the sound is off.
TEST_F(PadWindow, RefusalRumbles) {
    VirtualPad pad;
    EXPECT_EQ(ReadToMark(window), Inputs{});
    window.FlashNotice("refused", 3000);
    EXPECT_EQ(RumbleCount, 0) << "no control pressed yet";
    pad.Button(RawA, true);
    pad.Button(RawA, false);
    EXPECT_EQ(ReadToMark(window), Inputs{Enter});
    window.FlashNotice("refused", 3000);
    EXPECT_EQ(RumbleCount, 1);
    window.FlashNotice("", 0);
    EXPECT_EQ(RumbleCount, 1) << "a notice taken away";
    PushKey(SDLK_m, KMOD_LCTRL);
    EXPECT_EQ(ReadToMark(window), Inputs{});
    window.FlashNotice("refused", 3000);
    EXPECT_EQ(RumbleCount, 1) << "sound off";
}

// The whole of game1 played on a controller (its last key, Esc, on the
// keyboard: no control ends the game), the d-pad and the stick in turn, the
// controller unplugged half way and another plugged in: the log is the
// runner's.
class PadPlayer : public Backend {
  public:
    PadPlayer(SdlWindow& window, const std::vector<PlayerInput>& script) : window_(window) {
        for (size_t i = 0; i < script.size(); ++i) {
            const uint8_t code = script[i].Code;
            if (code == 0 && i + 1 < script.size()) {
                const bool stick = steps_.size() % 2 == 1;
                steps_.push_back({Direction(script[++i].Code, stick), 2, false});
            } else if (code == 13) {
                steps_.push_back({{Control::Button, RawA, 0}, 1, false});
            } else {
                EXPECT_EQ(code, 27) << "a key no control stands for";
                steps_.push_back({{}, 1, true});
            }
        }
        pad_ = Plugged(window_);
    }

    bool OpenDisplay(char* cause, int causeSize) override {
        return window_.OpenDisplay(cause, causeSize);
    }
    void Present() override { window_.Present(); }
    PlayerInput NextInput() override {
        if (left_ == 0 && next_ < steps_.size()) {
            if (next_ > 0 && !steps_[next_ - 1].ByKey)
                Press(*pad_, steps_[next_ - 1].Pressed, false);
            if (next_ == steps_.size() / 2) {
                pad_.reset();
                pad_ = Plugged(window_);
            }
            const Step& step = steps_[next_++];
            if (step.ByKey) {
                PushKey(SDLK_ESCAPE);
            } else {
                Press(*pad_, step.Pressed, true);
            }
            left_ = step.Codes;
        }
        --left_;
        return window_.NextInput();
    }
    void StartTone(int hz) override { window_.StartTone(hz); }
    void StopTone() override { window_.StopTone(); }
    void Wait(int ms) override { window_.Wait(ms); }
    void LookAtEvents() override { window_.LookAtEvents(); }
    [[noreturn]] void EndProgram(int code) override { throw ProgramEnded{code}; }

  private:
    struct Step {
        Control Pressed;
        int Codes;
        bool ByKey;
    };
    static Control Direction(uint8_t scan, bool stick) {
        const int axis = scan == 72 || scan == 80 ? RawLeftY : RawLeftX;
        const int sign = scan == 72 || scan == 75 ? -1 : 1;
        if (stick) return {Control::Axis, axis, sign * 32767};
        const Uint8 hat = scan == 72   ? SDL_HAT_UP
                          : scan == 80 ? SDL_HAT_DOWN
                          : scan == 75 ? SDL_HAT_LEFT
                                       : SDL_HAT_RIGHT;
        return {Control::Hat, 0, hat};
    }

    SdlWindow& window_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int left_ = 0;  // codes of the step pressed still to read
    std::unique_ptr<VirtualPad> pad_;
};

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(PadWindow, Game1PlayedOnAController) {
    const std::string folder = std::string(TORVEL_SOURCE_DIR) + "/tests/data/";
    PadPlayer player(window, ScriptInputs(FileText(folder + "game1.script")));
    struct Sink : EventSink {
        void Event(const char* line) override { All += std::string(line) + "\n"; }
        std::string All;
    } sink;
    EventLog log(player, nullptr, &sink);
    log.Use();
    PlayFromStartUp();
    EXPECT_EQ(sink.All, FileText(folder + "game1.log"));
}

// The stick's dead zone, the gap between pressing and letting go, and the
// larger axis deciding.
TEST(StickDirection, DeadZoneAndLargerAxis) {
    const struct {
        int X, Y;
        SDL_Keycode Before, Want;
    } cases[] = {
        {0, 0, SDLK_UNKNOWN, SDLK_UNKNOWN},
        {StickPressAt - 1, 0, SDLK_UNKNOWN, SDLK_UNKNOWN},
        {StickPressAt, 0, SDLK_UNKNOWN, SDLK_RIGHT},
        {-StickPressAt, 0, SDLK_UNKNOWN, SDLK_LEFT},
        {0, -32768, SDLK_UNKNOWN, SDLK_UP},
        {0, 32767, SDLK_UNKNOWN, SDLK_DOWN},
        // Held: it points on until under the lower mark.
        {StickPressAt - 1, 0, SDLK_RIGHT, SDLK_RIGHT},
        {StickReleaseAt, 0, SDLK_RIGHT, SDLK_RIGHT},
        {StickReleaseAt - 1, 0, SDLK_RIGHT, SDLK_UNKNOWN},
        // Askew: the larger axis; turned, the other one.
        {20000, -25000, SDLK_UNKNOWN, SDLK_UP},
        {25000, -20000, SDLK_UP, SDLK_RIGHT},
        {-12000, 11000, SDLK_LEFT, SDLK_LEFT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StickDirection(c.X, c.Y, c.Before), c.Want) << c.X << " " << c.Y;
    }
}

// The repeat's rhythm, in the controller's own time: the first after the
// delay, then each interval, once for a wait that overslept; none once let go.
TEST_F(PadWindow, RepeatRhythm) {
    Gamepads pads;  // read here alone, the window's own not given the events
    pads.Start();
    VirtualPad pad;
    SDL_Event event;
    auto press = [&](Uint64 now) {
        PadAction last;
        while (SDL_PollEvent(&event)) {
            PadAction a = pads.Handle(event, now);
            if (a.What != PadAction::Kind::Nothing) last = a;
        }
        return last;
    };
    press(0);
    EXPECT_EQ(pads.RepeatTimeLeft(0), -1);
    pad.Hat(SDL_HAT_DOWN);
    const PadAction down = press(1000);
    EXPECT_EQ(down.What, PadAction::Kind::Press);
    EXPECT_EQ(down.Press.Key, SDLK_DOWN);
    EXPECT_EQ(pads.RepeatTimeLeft(1000), static_cast<int>(PadRepeatDelayMs));
    EXPECT_EQ(pads.Repeat(1000 + PadRepeatDelayMs - 1), SDLK_UNKNOWN);
    EXPECT_EQ(pads.Repeat(1000 + PadRepeatDelayMs), SDLK_DOWN);
    const Uint64 later = 1000 + PadRepeatDelayMs + 5 * PadRepeatIntervalMs;
    EXPECT_EQ(pads.RepeatTimeLeft(later), 0);
    EXPECT_EQ(pads.Repeat(later), SDLK_DOWN);
    EXPECT_EQ(pads.Repeat(later), SDLK_UNKNOWN) << "overslept: once";
    EXPECT_EQ(pads.RepeatTimeLeft(later), static_cast<int>(PadRepeatIntervalMs));
    pad.Hat(SDL_HAT_CENTERED);
    press(later + 1);
    EXPECT_EQ(pads.RepeatTimeLeft(later + 1000), -1);
    EXPECT_EQ(pads.Repeat(later + 1000), SDLK_UNKNOWN);
    pads.Stop();
}

// With a folder of devices watched, SDL looks for controllers only when a
// change of it wakes the wait, as long as none is connected; with one, it
// reads them as it waits.
class PadWatch : public TempFolderTest {
  protected:
    PadWatch() : TempFolderTest("torvel-devices") {}
    void SetUp() override {
        TempFolderTest::SetUp();
        setenv("SDL_GAMECONTROLLERCONFIG", PadMapping().c_str(), 1);
    }

    // Take handles the events there are, giving the last that did something.
    PadAction Take(Gamepads& pads) {
        PadAction last;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            PadAction action = pads.Handle(event, 0);
            if (action.What != PadAction::Kind::Nothing) last = action;
        }
        return last;
    }
    static std::string Updating() {
        const char* hint = SDL_GetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);
        return hint != nullptr ? hint : "(default)";
    }
};

TEST_F(PadWatch, SdlLooksWhenTheDevicesChange) {
    Gamepads pads;
    pads.Start(folder.c_str());
    EXPECT_EQ(Updating(), "0");
    Write("event7", "");
    // The change wakes a wait at once, and twice more within about a second.
    SDL_Event event;
    for (int wake = 0; wake < 3; ++wake) {
        ASSERT_EQ(SDL_WaitEventTimeout(&event, 5000), 1) << wake;
        EXPECT_GE(event.type, static_cast<Uint32>(SDL_USEREVENT)) << wake;
        EXPECT_EQ(pads.Handle(event, 0).What, PadAction::Kind::Nothing);
    }
    EXPECT_EQ(SDL_WaitEventTimeout(&event, 1500), 0) << "asleep again";

    auto pad = std::make_unique<VirtualPad>();
    EXPECT_EQ(Take(pads).What, PadAction::Kind::FirstConnected);
    EXPECT_EQ(Updating(), "1");
    pad->Button(RawA, true);
    const PadAction a = Take(pads);
    EXPECT_EQ(a.What, PadAction::Kind::Press);
    EXPECT_EQ(a.Press.Key, SDLK_RETURN);
    pad.reset();
    Take(pads);
    EXPECT_EQ(Updating(), "0");
    pads.Stop();
    EXPECT_EQ(Updating(), "(default)");
}

// A folder that cannot be watched leaves SDL looking every few seconds.
TEST_F(PadWatch, WithoutAWatchSdlLooksItself) {
    Gamepads pads;
    pads.Start((folder / "none").c_str());
    EXPECT_EQ(Updating(), "(default)");
    pads.Stop();
}

}  // namespace
