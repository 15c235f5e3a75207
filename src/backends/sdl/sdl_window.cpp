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
#include "backends/sdl/window_picture.h"
#include "platform/graphics.h"
#include "platform/palette.h"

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

// WindowScale: the largest whole multiple of 640 x 480 that fits the
// desktop's usable area, at least 1.
int WindowScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
}

void StorePixel(uint8_t* at, int bytes, Uint32 value) {
    switch (bytes) {
        case 4:
            std::memcpy(at, &value, 4);
            break;
        case 2: {
            auto v = static_cast<Uint16>(value);
            std::memcpy(at, &v, 2);
            break;
        }
        case 3:
            std::memcpy(at, &value, 3);
            break;  // the low three bytes, as SDL stores them
        default:
            *at = static_cast<uint8_t>(value);
            break;
    }
}

// FourChannels: whether a surface's pixels are 32 bits of four 8-bit
// channels, which the sharp scaling blends byte by byte.
bool FourChannels(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return SDL_PIXELTYPE(format) == SDL_PIXELTYPE_PACKED32 &&
           SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888;
}

// Margins: the parts of the surface around the picture, as up to four bands
// (those of no size left out); returns how many.
int Margins(const SDL_Surface* surface, const Picture& p, SDL_Rect bands[4]) {
    const SDL_Rect all[4] = {
        {0, 0, surface->w, p.Top},
        {0, p.Top + p.Height, surface->w, surface->h - p.Top - p.Height},
        {0, p.Top, p.Left, p.Height},
        {p.Left + p.Width, p.Top, surface->w - p.Left - p.Width, p.Height},
    };
    int n = 0;
    for (const SDL_Rect& band : all) {
        if (band.w > 0 && band.h > 0) bands[n++] = band;
    }
    return n;
}

// DrawWhole paints the screen into a surface of any pixel format, each
// screen pixel a block of p.Multiple() x p.Multiple() pixels. Only the part
// inside the surface is drawn, for a window smaller than the screen.
void DrawWhole(SDL_Surface* surface, const Picture& p, const Uint32 colours[16]) {
    const GraphicsState& screen = Graphics();
    const int scale = std::max(1, p.Multiple());
    const int bytes = surface->format->BytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const int x0 = std::max(0, p.Left), x1 = std::min(surface->w, p.Left + p.Width);
    const int y0 = std::max(0, p.Top), y1 = std::min(surface->h, p.Top + p.Height);
    for (int y = y0; y < y1;) {
        const int sy = (y - p.Top) / scale;
        const uint8_t* source = screen.Pixels[sy];
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = x0; x < x1; ++x) {
            StorePixel(row + x * bytes, bytes, colours[source[(x - p.Left) / scale] & 15]);
        }
        // The other rows of this source row are copies of the first.
        const int last = std::min(y1, p.Top + (sy + 1) * scale);
        for (int copy = y + 1; copy < last; ++copy) {
            std::memcpy(pixels + static_cast<ptrdiff_t>(copy) * surface->pitch + x0 * bytes,
                        row + x0 * bytes, static_cast<size_t>(x1 - x0) * bytes);
        }
        y = last;
    }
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
    const int scale = WindowScale();
    // With ALLOW_HIGHDPI the surface has the display's real pixels, which
    // the picture is scaled to, so it stays sharp on a high-density screen.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (startFullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow("Torvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               ScreenWidth * scale, ScreenHeight * scale, flags);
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
    Show();
    ReportFrame();
}

void SdlWindow::Show() {
    if (window_ == nullptr) return;
    // The surface is fetched anew each time: a resize replaces it.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    Paint(surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

// ShowBorder repaints the border alone, over the picture last shown, so that
// a notice that comes or goes while the game draws shows no half-drawn screen.
void SdlWindow::ShowBorder() {
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const Picture p = PlacePicture(surface->w, surface->h, ScalingFor(surface));
    PaintBorder(surface, p);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Rect bands[4];
    const int n = Margins(surface, p, bands);
    if (n > 0) SDL_UpdateWindowSurfaceRects(window_, bands, n);
}

Scaling SdlWindow::ScalingFor(const SDL_Surface* surface) const {
    return FourChannels(surface) ? scaling_ : Scaling::WholeMultiples;
}

// Paint paints the screen and the border into the (locked) surface.
void SdlWindow::Paint(SDL_Surface* surface) {
    const GraphicsState& screen = Graphics();
    const Picture p = PlacePicture(surface->w, surface->h, ScalingFor(surface));
    Uint32 colours[16];
    for (int v = 0; v < 16; ++v) {
        Rgb c = ShownColour(v, screen.BackgroundColour);
        colours[v] = SDL_MapRGB(surface->format, c.R, c.G, c.B);
    }
    if (FourChannels(surface)) {
        scaler_.Draw(screen.Pixels, colours, p, static_cast<Uint32*>(surface->pixels),
                     surface->pitch, surface->w, surface->h);
    } else {
        DrawWhole(surface, p, colours);
    }
    PaintBorder(surface, p);
}

// PaintBorder paints black the parts of the surface around the picture, with
// the notice, if any, where there is room for it.
void SdlWindow::PaintBorder(SDL_Surface* surface, const Picture& p) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect bands[4];
    for (int i = 0, n = Margins(surface, p, bands); i < n; ++i) {
        SDL_FillRect(surface, &bands[i], black);
    }
    const std::string text = BorderText();
    if (text.empty() || !FourChannels(surface)) return;
    const Uint32 ink = SDL_MapRGB(surface->format, 255, 255, 255);
    border_.Draw(text, p, ink, black, static_cast<Uint32*>(surface->pixels), surface->pitch,
                 surface->w, surface->h);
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
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    Show();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            dropText_ = DesktopCommandFor(key.sym, key.mod) != DesktopCommand::None;
            // A desktop key held down acts once.
            if (!dropText_ || event.key.repeat == 0) PressKey(key.sym, key.mod);
            break;
        }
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
