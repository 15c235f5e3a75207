// The picture's place in the window.
#include "backends/sdl/window_picture.h"

#include <algorithm>

#include "platform/graphics.h"

Picture PlacePicture(int width, int height) {
    const int scale = std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
    return {scale, (width - ScreenWidth * scale) / 2, (height - ScreenHeight * scale) / 2};
}

bool ScreenPixelAt(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                   int drawableHeight, int& screenX, int& screenY) {
    if (windowWidth <= 0 || windowHeight <= 0 || x < 0 || y < 0 || x >= windowWidth ||
        y >= windowHeight) {
        return false;
    }
    // The drawable pixel at the point's top-left corner.
    const long long px = static_cast<long long>(x) * drawableWidth / windowWidth;
    const long long py = static_cast<long long>(y) * drawableHeight / windowHeight;
    const Picture p = PlacePicture(drawableWidth, drawableHeight);
    if (px < p.Left || py < p.Top) return false;
    const long long sx = (px - p.Left) / p.Scale, sy = (py - p.Top) / p.Scale;
    if (sx >= ScreenWidth || sy >= ScreenHeight) return false;
    screenX = static_cast<int>(sx);
    screenY = static_cast<int>(sy);
    return true;
}
