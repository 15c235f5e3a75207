// The window's place: where it opens, and where it was left, kept for the
// next run in the state folder.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/sdl/sdl_window.h"
#include "backends/sdl/window_size.h"
#include "files/user_dirs.h"
#include "files/window_place_file.h"

namespace {

// PlaceFolder: where the window's place is kept between runs ("": nowhere).
std::string PlaceFolder() {
    return StateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

}  // namespace

// OpeningPlace: the place kept from the last run, fitted to the desktop as
// it is now, else centred and as large as the work area allows.
void SdlWindow::OpeningPlace(SDL_Rect& place, bool& maximised) {
    SDL_Rect areas[8];
    int count = 0;
    for (int i = 0, n = std::min(SDL_GetNumVideoDisplays(), 8); i < n; ++i) {
        if (SDL_GetDisplayUsableBounds(i, &areas[count]) == 0) ++count;
    }
    WindowPlace kept;
    const std::string folder = PlaceFolder();
    if (!folder.empty() && ReadWindowPlace(folder, kept) && KeepOnDesktop(kept, areas, count)) {
        windowed_ = windowedBefore_ = kept;
        place = {kept.X, kept.Y, kept.Width, kept.Height};
        maximised = kept.Maximised;
        return;
    }
    const SDL_Rect size = OpeningSize(count > 0 ? areas[0] : SDL_Rect{0, 0, 0, 0});
    place = {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
             size.w, size.h};
    maximised = false;
}

// NoteWindowedPlace records the window's place while it is neither
// maximised nor fullscreen: its frame's corner and its inside's size.
void SdlWindow::NoteWindowedPlace(bool maximisedNow) {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    WindowPlace now;
    SDL_GetWindowPosition(window_, &now.X, &now.Y);
    SDL_GetWindowSize(window_, &now.Width, &now.Height);
    if (maximisedNow) {
        // A maximised size reported before the maximising itself is no
        // windowed size.
        if (windowed_.Width == now.Width && windowed_.Height == now.Height) {
            windowed_ = windowedBefore_;
        }
        return;
    }
    if (fullscreen_ ||
        (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
    now.X -= left;
    now.Y -= top;
    if (now == windowed_) return;
    windowedBefore_ = windowed_;
    windowed_ = now;
}

// KeepPlace keeps the window's place for the next run: where it stood
// windowed, and whether it was maximised (before fullscreen, if it is).
void SdlWindow::KeepPlace() {
    if (window_ == nullptr || windowed_.Width <= 0) return;
    WindowPlace place = windowed_;
    place.Maximised =
        fullscreen_ ? maximisedBefore_ : (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    const std::string folder = PlaceFolder();
    std::string problem;
    if (folder.empty() || !MakeStateFolder(folder, problem)) return;
    if (!WriteWindowPlace(folder, place, problem)) {
        std::fprintf(stderr, "torvel: the window's place is not kept: %s\n", problem.c_str());
    }
}
