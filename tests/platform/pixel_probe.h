// Reading the framebuffer back in tests: bounding boxes and pixel sets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "platform/graphics.h"

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

// The bounding box of the pixels that are not 0; Empty() when there are none.
struct PixelBox {
    int Left = ScreenWidth, Top = ScreenHeight, Right = -1, Bottom = -1;
    bool Empty() const { return Right < 0; }
};

inline PixelBox InkBox() {
    PixelBox box;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (Graphics().Pixels[y][x] != 0) {
                box.Left = std::min(box.Left, x);
                box.Right = std::max(box.Right, x);
                box.Top = std::min(box.Top, y);
                box.Bottom = std::max(box.Bottom, y);
            }
    return box;
}

// Every pixel holding `value`.
inline PixelSet PixelsOf(int value) {
    PixelSet pixels;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (Graphics().Pixels[y][x] == value) pixels.insert({x, y});
    return pixels;
}

inline int CountOf(int value) {
    int count = 0;
    for (const auto& row : Graphics().Pixels)
        for (uint8_t pixel : row) count += pixel == value;
    return count;
}
