// The window's opening size and place.
#include "backends/sdl/window_size.h"

#include <algorithm>

#include "platform/graphics.h"

namespace {

// Taken off both the width and the height; the twentieth exceeds 48 from a height of 980.
int Room(const SDL_Rect& area) {
    return std::max(48, area.h / 20);
}

// Overlap: the area two rectangles share, 0 when none.
long long Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

SDL_Rect OpeningSize(const SDL_Rect& area) {
    // For 1366 x 768 the room is 48, so the width gives 329 steps and the height 240; the smaller,
    // 240, makes 960 x 720.
    const int steps = std::min((area.w - Room(area)) / 4, (area.h - Room(area)) / 3);
    const int step = std::max(steps, ScreenWidth / 4);
    return {0, 0, 4 * step, 3 * step};
}

bool KeepOnDesktop(WindowPlace& place, const SDL_Rect* areas, int count) {
    const SDL_Rect window = {place.X, place.Y, place.Width, place.Height};
    const SDL_Rect* best = nullptr;
    long long most = 0;
    for (int i = 0; i < count; ++i) {
        const long long shared = Overlap(window, areas[i]);
        // Strictly more, so the first of equal areas wins and one that shares nothing is never
        // chosen.
        if (shared > most) {
            most = shared;
            best = &areas[i];
        }
    }
    if (best == nullptr) return false;
    // For example, 2048 x 1536 on a 1366 x 768 area shrinks by 0.5, the smaller ratio, to 1024 x
    // 768.
    if (place.Width > best->w || place.Height > best->h) {
        // Smaller in its own shape until it fits, never under the screen's size.
        const double shrink = std::min(static_cast<double>(best->w) / place.Width,
                                       static_cast<double>(best->h) / place.Height);
        place.Width = std::max(ScreenWidth, static_cast<int>(place.Width * shrink));
        place.Height = std::max(ScreenHeight, static_cast<int>(place.Height * shrink));
    }
    // The inner max keeps the upper bound from falling below the lower, as std::clamp requires,
    // when the minimum size exceeds the area; the window then starts at its edge.
    place.X = std::clamp(place.X, best->x, std::max(best->x, best->x + best->w - place.Width));
    place.Y = std::clamp(place.Y, best->y, std::max(best->y, best->y + best->h - place.Height));
    return true;
}
