// ScreenScaler draws the 640 x 480 screen at a picture's size into 32-bit
// pixels of four 8-bit channels (any order). A whole multiple makes every
// screen pixel an exact block. Any other size is scaled sharply: as if by
// nearest neighbour to the next whole multiple above it, then smoothly
// (linearly) down to the size, so that every screen pixel is a block of
// pixels whose edges toward a pixel of another colour are blended over at
// most one pixel, and none is lost.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/sdl/window_picture.h"

// Area: a rectangle of pixels, Left and Top inclusive, Right and Bottom
// not; empty when Right <= Left or Bottom <= Top.
struct Area {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const Area&) const = default;
};
constexpr Area WholeScreen = {0, 0, 640, 480};

class ScreenScaler {
  public:
    // Draw paints `screen` (640 x 480 colour values, 0..15, each shown as
    // `colours`[value]) as Picture `p` into a surface of width x height
    // pixels, `pitch` bytes a row: the surface pixels that show any of the
    // screen pixels of `part` (a pixel blended across its edge too). Only
    // the picture's part inside the surface is drawn; the rest is left as it
    // is. Returns the surface pixels drawn.
    Area Draw(const uint8_t (*screen)[640], const uint32_t colours[16], const Picture& p,
              uint32_t* pixels, int pitch, int width, int height, const Area& part = WholeScreen);

    // Mix: a blend of two such pixels, `weight` (0..256) parts of `b` in 256.
    static uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
        const uint32_t keep = 256 - weight;
        const uint32_t rb = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
        const uint32_t ag =
            (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight) & 0xFF00FF00;
        return rb | ag;
    }

  private:
    // Tap: what one pixel along an axis shows: screen pixel First, or a
    // blend with Weight (1..255) parts in 256 of the next one.
    struct Tap {
        uint16_t First;
        uint16_t Weight;
    };
    static void Taps(int shown, int size, std::vector<Tap>& taps);
    // Showing: the pixels [first, last) along an axis whose taps show any
    // of screen pixels [from, to).
    static void Showing(const std::vector<Tap>& taps, int from, int to, int& first, int& last);
    void ScaleRow(const uint8_t* source, const uint32_t colours[16], int from, int to,
                  uint32_t* out) const;

    int width_ = 0, height_ = 0;  // the picture size the taps are for
    std::vector<Tap> columns_, rows_;
    std::vector<uint32_t> scaled_[2];  // two screen rows scaled across
    int scaledRow_[2] = {-1, -1};
};
