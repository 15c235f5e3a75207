// Raster: the pixel-level pieces the drawing operations share. Coordinates
// are 64-bit so that any int argument, and sums of two, can be clipped
// without overflow; nothing here checks that the graphics were started.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

// The one graphics state (Graphics() is its read-only face).
GraphicsState& MutableGraphics();

// RequireGraphics ends the program with the not-initialised error unless
// InitGraph succeeded; every operation of graphics.h calls it first.
void RequireGraphics();

// PlotPixel writes a value if (x, y) is on the screen, else nothing.
inline void PlotPixel(int64_t x, int64_t y, uint8_t value) {
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight)
        MutableGraphics().Pixels[y][x] = value;
}

// RasterLine draws the one-pixel line (x1, y1)-(x2, y2), both ends included,
// clipped to the screen. The pixels depend only on the two end points, not
// on their order, and are the same whatever part of the line is visible.
void RasterLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t value);
// RasterLineOn draws the same line on a picture of its own, `width` x
// `height` values row by row, clipped to it.
void RasterLineOn(uint8_t* pixels, int64_t width, int64_t height, int64_t x1, int64_t y1,
                  int64_t x2, int64_t y2, uint8_t value);

// The value drawing operations paint with: the drawing colour.
inline uint8_t InkValue() {
    return static_cast<uint8_t>(MutableGraphics().DrawColour & 15);
}

// The value fills paint with: 0 for the empty pattern, else the fill colour.
inline uint8_t FillValue() {
    const GraphicsState& g = MutableGraphics();
    return g.FillPattern == EmptyFill ? 0 : static_cast<uint8_t>(g.FillColour & 15);
}
