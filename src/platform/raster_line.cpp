// RasterLine: Bresenham's line, evaluated only over the visible part.
//
// Along the major axis a (the one of the larger extent) every position from
// a1 to a2 gets one pixel, whose minor coordinate is the nearest to the true
// line, a half rounding towards the larger coordinate:
//     b(a) = b1 + floor((2 (a - a1) db + da) / (2 da)).
// That is the error-term walk of Bresenham's algorithm in closed form, so the
// walk can start at the screen edge however far away the end points are, and
// the pixels on screen are those the whole line would have.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/raster.h"

namespace {

__extension__ typedef __int128 Wide;  // holds products of two 33-bit differences

// FloorDiv: the quotient rounded down, for a positive divisor.
Wide FloorDiv(Wide num, Wide den) {
    Wide q = num / den;
    if (num % den != 0 && num < 0) --q;
    return q;
}

}  // namespace

void RasterLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t value) {
    RasterLineOn(MutableGraphics().Pixels[0], ScreenWidth, ScreenHeight, x1, y1, x2, y2, value);
}

void RasterLineOn(uint8_t* pixels, int64_t width, int64_t height, int64_t x1, int64_t y1,
                  int64_t x2, int64_t y2, uint8_t value) {
    int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
    int64_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
    bool xMajor = dx >= dy;
    // Work in (a, b) = (major, minor), from the smaller major coordinate, so
    // that a line and its reverse are the same pixels.
    int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    int64_t a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    int64_t majorSize = xMajor ? width : height;
    int64_t from = std::max<int64_t>(a1, 0), to = std::min<int64_t>(a2, majorSize - 1);
    if (from > to) return;
    int64_t da = a2 - a1, db = b2 - b1;
    if (da == 0) {  // a single point
        if (x1 >= 0 && x1 < width && y1 >= 0 && y1 < height) pixels[y1 * width + x1] = value;
        return;
    }
    const int64_t minorSize = xMajor ? height : width;
    if (db == 0) {  // level or upright, as the cursor's square and the frames are
        if (b1 < 0 || b1 >= minorSize) return;
        if (xMajor) {
            std::memset(&pixels[b1 * width + from], value, static_cast<size_t>(to - from + 1));
        } else {
            for (int64_t a = from; a <= to; ++a) pixels[a * width + b1] = value;
        }
        return;
    }
    int64_t den = 2 * da;
    // The minor coordinate and the error term at the first visible column,
    // in 64 bits whenever the product cannot overflow them, which covers every
    // line on or near the screen (text is thousands of short lines, and a
    // 128-bit division is a slow library call); in 128 bits otherwise.
    int64_t b = 0, rest = 0;  // 0 <= rest < den
    const int64_t lead = from - a1;
    constexpr int64_t Small = int64_t{1} << 30;
    if (lead == 0) {  // the line starts on the screen: no division
        b = b1;
        rest = da;
    } else if (lead < Small && da < Small && db > -Small && db < Small) {
        const int64_t num = 2 * lead * db + da;
        int64_t q = num / den;
        rest = num % den;
        if (rest < 0) {
            --q;
            rest += den;
        }
        b = b1 + q;
    } else {
        Wide num = Wide{2} * lead * db + da;
        Wide q = FloorDiv(num, den);
        rest = static_cast<int64_t>(num - q * den);
        b = b1 + static_cast<int64_t>(q);
    }
    // The major coordinate stays on the screen from `from` to `to`; only the
    // minor one can leave it.
    for (int64_t a = from; a <= to; ++a) {
        if (b >= 0 && b < minorSize) {
            if (xMajor)
                pixels[b * width + a] = value;
            else
                pixels[a * width + b] = value;
        }
        rest += 2 * db;  // |2 db| <= den, so one correction brings it back
        if (rest >= den) {
            rest -= den;
            ++b;
        } else if (rest < 0) {
            rest += den;
            --b;
        }
    }
}
