// SdlWindow. The picture goes through the window surface with the
// framebuffer's GPU acceleration off: a 640 x 480 palette screen needs no
// GPU, and this path starts sooner and in far less memory than the GL
// renderer.
#include "backends/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "backends/sdl/sdl_ending.h"
#include "platform/graphics.h"

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// StartVideo starts SDL's video on a real display. A driver named in
// SDL_VIDEODRIVER is used as asked. Otherwise each display driver is tried
// only where its display is announced (x11 with DISPLAY, wayland with
// WAYLAND_DISPLAY, KMSDRM on a console with neither): left to itself, SDL
// 2.26 falls back to a driver that shows nothing, and the drivers it probes
// on the way print complaints of their own. An empty SDL_VIDEODRIVER names
// no driver: it is overridden like an unset one, where SDL would take it as
// leave to try every driver.
bool StartVideo(char* cause, int causeSize) {
    if (IsSet("SDL_VIDEODRIVER")) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        std::snprintf(cause, static_cast<size_t>(causeSize), "cannot start the video driver %s: %s",
                      std::getenv("SDL_VIDEODRIVER"), SDL_GetError());
        return false;
    }
    const bool x11 = IsSet("DISPLAY"), wayland = IsSet("WAYLAND_DISPLAY");
    const struct {
        const char* Driver;
        bool Announced;
    } drivers[] = {{"x11", x11}, {"wayland", wayland}, {"KMSDRM", !x11 && !wayland}};
    char errors[160] = "";
    for (const auto& d : drivers) {
        if (!d.Announced) continue;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, d.Driver, SDL_HINT_OVERRIDE);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        size_t used = std::strlen(errors);
        std::snprintf(errors + used, sizeof errors - used, "%s%s", used > 0 ? "; " : "",
                      SDL_GetError());
    }
    if (x11) {
        std::snprintf(cause, static_cast<size_t>(causeSize), "cannot open the display %s (%s)",
                      std::getenv("DISPLAY"), errors);
    } else {
        std::snprintf(cause, static_cast<size_t>(causeSize), "no display: DISPLAY is not set (%s)",
                      errors);
    }
    return false;
}

// ReportFrame: with TORVEL_FRAME_TIMES set, one line on standard error for
// each frame presented, with the wall-clock time it went to the window, so
// that scripts/bench.sh can time the start-up without changing the game.
void ReportFrame() {
    static const bool report = IsSet("TORVEL_FRAME_TIMES");
    if (!report) return;
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    std::fprintf(stderr, "torvel: frame presented at %lld.%09ld\n",
                 static_cast<long long>(now.tv_sec), now.tv_nsec);
}

}  // namespace

// OpenDisplay ends the program itself when the window cannot open, with the
// cause in one line of the program's own: the game could only report it as
// graphics not started, in two lines that name no program.
bool SdlWindow::OpenDisplay(char* cause, int causeSize) {
    if (window_ != nullptr) return true;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    PrepareEnding();
    if (!StartVideo(cause, std::max(causeSize, 0))) Fail(cause);
    OpenEndingEvents();
    EnableX11KeyEvents();
    SDL_Rect place;
    bool maximised = false;
    OpeningPlace(place, maximised);
    fullscreen_ = startFullscreen_;
    maximisedBefore_ = fullscreen_ && maximised;
    // With ALLOW_HIGHDPI the surface has the display's real pixels, which
    // the picture is scaled to, so it stays sharp on a high-density screen.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                         (maximised && !fullscreen_ ? SDL_WINDOW_MAXIMIZED : 0);
    window_ = SDL_CreateWindow("Torvel", place.x, place.y, place.w, place.h, flags);
    if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
        Fail((std::string("cannot open the window: ") + SDL_GetError()).c_str());
    }
    SDL_SetWindowMinimumSize(window_, ScreenWidth, ScreenHeight);
    SDL_StartTextInput();  // character keys come as text, with Shift and layout applied
    // The window shows black at once, as a screen just switched to graphics
    // does, before the audio device (which can be slow to probe) opens.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    if (!notice_.empty()) ShowNotices();  // told before the window opened
    speaker_.Open();
    pads_.Start();
    return true;
}

void SdlWindow::Present() {
    presentedAt_ = SDL_GetPerformanceCounter();
    if (Show()) ReportFrame();  // a frame that changed nothing is not sent
}

void SdlWindow::Handle(const SDL_Event& event) {
    uint8_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    switch (event.type) {
        case SDL_QUIT:
            Quit(0);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Quit(0);
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    xKeys_.Forget();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    NoteWindowedPlace(false);
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    NoteWindowedPlace(true);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    NoteWindowedPlace(false);
                    shown_.Valid = false;  // a new surface, to be drawn whole
                    Show();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    Resend();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            KeyDown(event.key);
            break;
        case SDL_SYSWMEVENT:
            xKeys_.Saw(ReadX11KeyEvent(event));
            break;
        case SDL_KEYUP:
            dropText_ = false;
            break;
        case SDL_MOUSEBUTTONDOWN:  // a tap on a touch screen comes as one too
            if (event.button.button == SDL_BUTTON_LEFT) Click(event.button.x, event.button.y);
            break;
        case SDL_TEXTINPUT:
            if (dropText_) {  // what a desktop key typed, if anything
                dropText_ = false;
                break;
            }
            // One key at a time, so a full queue drops whole keys.
            for (int i = 0, n = TextCodes(event.text.text, codes, sizeof codes); i < n; ++i) {
                keys_.Push(&codes[i], 1);
            }
            break;
        default:
            if (!HandlePad(event)) speaker_.OnEvent(event);
            break;
    }
}

// KeyDown takes a key press with the modifiers it was typed with: a
// desktop command, nothing with Super held (the desktop's own keys), else
// the game's key codes.
void SdlWindow::KeyDown(const SDL_KeyboardEvent& key) {
    Uint16 modifiers = key.keysym.mod;
    bool newPress = key.repeat == 0;
    xKeys_.Take(modifiers, newPress);
    if ((modifiers & KMOD_GUI) != 0) {
        dropText_ = true;
        return;
    }
    dropText_ = DesktopCommandFor(key.keysym.sym, modifiers) != DesktopCommand::None;
    // A desktop key held down acts once.
    if (!dropText_ || newPress) PressKey(key.keysym.sym, modifiers);
}

// Click queues the screen pixel under a point of the window, if the picture
// shows there. The mouse reports window points, which are fewer than the
// drawable's pixels on a high-density display.
void SdlWindow::Click(int x, int y) {
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) return;
    int width = 0, height = 0, screenX = 0, screenY = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (ScreenPixelAt(x, y, width, height, surface->w, surface->h, ScalingFor(surface), screenX,
                      screenY)) {
        keys_.Push(PlayerInput::Click(screenX, screenY));
    }
}

PlayerInput SdlWindow::NextInput() {
    presentedAt_ = 0;
    PlayerInput input;
    while (!keys_.Pop(input)) {
        TellDroppedKeys();
        SDL_Event event;
        // A message in the title wakes the wait once, when it is to go, and a
        // held direction when it repeats.
        const int timerLeft = TimerLeft();
        if (window_ != nullptr && timerLeft >= 0) {
            if (SDL_WaitEventTimeout(&event, timerLeft) != 0) Handle(event);
            RunTimers();
            continue;
        }
        if (window_ == nullptr || SDL_WaitEvent(&event) == 0) {
            // No window to read keys from (the start failed) or SDL's events
            // are broken: nothing will ever come.
            std::fprintf(stderr, "torvel: cannot read keys: %s\n", SDL_GetError());
            Quit(1);
        }
        Handle(event);
    }
    return input;
}

// Wait counts from the start of the Present just before it, if any: Delay
// shows the screen and then waits, and the whole takes the time asked for.
void SdlWindow::Wait(int ms) {
    const Uint64 perSecond = SDL_GetPerformanceFrequency();
    const Uint64 start = presentedAt_ != 0 ? presentedAt_ : SDL_GetPerformanceCounter();
    presentedAt_ = 0;
    const Uint64 deadline = start + static_cast<Uint64>(std::max(ms, 0)) * perSecond / 1000;
    for (Uint64 now = SDL_GetPerformanceCounter(); now < deadline;
         now = SDL_GetPerformanceCounter()) {
        // Rounded up, so that the wait never ends a little early and spins.
        const int left = static_cast<int>(((deadline - now) * 1000 + perSecond - 1) / perSecond);
        if (window_ == nullptr) {
            SDL_Delay(static_cast<Uint32>(left));
            continue;
        }
        const int timerLeft = TimerLeft();
        const int timeout = timerLeft >= 0 ? std::min(left, timerLeft) : left;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout) != 0) Handle(event);
        RunTimers();
    }
}

// LookAtEvents reads what the display has sent, which is where its loss
// shows, and takes out only an SDL_QUIT (the window closed, or an ending
// signal): the keys, clicks and exposures stay queued for NextInput, and
// nothing is painted.
void SdlWindow::LookAtEvents() {
    if (window_ == nullptr) return;
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) Quit(0);
}

// Close shuts SDL down once, whichever way the program ends: from Quit, or
// from the static destructor when something else calls exit(), even in the
// middle of the first shut-down.
void SdlWindow::Close() {
    if (closed_) return;
    closed_ = true;
    KeepPlace();
    speaker_.Close();
    pads_.Stop();
    CloseEndingEvents();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    SDL_Quit();
}

// Fail: after an ending signal the failed start is no news, and the signal's
// exit code stands.
void SdlWindow::Fail(const char* cause) {
    if (DecideEnding(1) == 1) std::fprintf(stderr, "torvel: %s\n", cause);
    Quit(1);
}

void SdlWindow::EndProgram(int code) {
    Quit(code);
}

// Quit ends with the exit code of whatever began the ending first: a signal
// may have come while the game was on its way out for another reason.
void SdlWindow::Quit(int code) {
    const int exitCode = DecideEnding(code);
    Close();
    std::fflush(nullptr);
    std::exit(exitCode);
}
