// The picture's place in the window.
#include "backends/sdl/window_picture.h"

#include <algorithm>

#include "platform/graphics.h"

namespace {

// A whole multiple is used where it fills this share of the fit, in percent.
constexpr int WholeMultipleShare = 95;

// ScreenPixel: the screen pixel whose area holds the middle of drawable pixel
// `at` of a picture `shown` pixels long, along one axis of `size` pixels.
long long ScreenPixel(long long at, int shown, int size) {
    return (2 * at + 1) * size / (2LL * shown);
}

}  // namespace

int Picture::Multiple() const {
    const int n = Width / ScreenWidth;
    return n * ScreenWidth == Width && n * ScreenHeight == Height ? n : 0;
}

Picture PlacePicture(int width, int height, Scaling scaling) {
    const int whole = std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
    // The fit in steps of 4 x 3 pixels, the screen's shape exactly.
    const int steps = std::min(width / 4, height / 3);
    const int fitWidth = 4 * steps, fitHeight = 3 * steps;
    if (scaling == Scaling::WholeMultiples || fitWidth <= ScreenWidth ||
        100 * whole * ScreenWidth >= WholeMultipleShare * fitWidth) {
        const int w = ScreenWidth * whole, h = ScreenHeight * whole;
        return {w, h, (width - w) / 2, (height - h) / 2};
    }
    return {fitWidth, fitHeight, (width - fitWidth) / 2, (height - fitHeight) / 2};
}

bool ScreenPixelAt(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                   int drawableHeight, Scaling scaling, int& screenX, int& screenY) {
    if (windowWidth <= 0 || windowHeight <= 0 || x < 0 || y < 0 || x >= windowWidth ||
        y >= windowHeight) {
        return false;
    }
    // The drawable pixel at the point's top-left corner.
    const long long px = static_cast<long long>(x) * drawableWidth / windowWidth;
    const long long py = static_cast<long long>(y) * drawableHeight / windowHeight;
    const Picture p = PlacePicture(drawableWidth, drawableHeight, scaling);
    if (px < p.Left || py < p.Top) return false;
    const long long sx = ScreenPixel(px - p.Left, p.Width, ScreenWidth);
    const long long sy = ScreenPixel(py - p.Top, p.Height, ScreenHeight);
    if (sx >= ScreenWidth || sy >= ScreenHeight) return false;
    screenX = static_cast<int>(sx);
    screenY = static_cast<int>(sy);
    return true;
}
