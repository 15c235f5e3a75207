// ScreenScaler. The two scalings, nearest neighbour by the whole multiple N
// above the size and then linear down, come to one linear step per axis over
// a screen whose pixels are N pixels long; that step is worked out once for
// each picture size, per axis, and each screen row is scaled across once.
#include "backends/sdl/screen_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/graphics.h"

// Taps: for each of `shown` pixels along an axis of `size` screen pixels,
// which screen pixels it shows and how much of each.
void ScreenScaler::Taps(int shown, int size, std::vector<Tap>& taps) {
    const long long n = (shown + size - 1) / size;  // the whole multiple above
    const long long wide = n * size;                // the screen n times as large
    taps.resize(static_cast<size_t>(shown));
    for (int i = 0; i < shown; ++i) {
        // The middle of pixel i in the n-times screen, less half a pixel:
        // u = ((2i + 1) * wide - shown) / (2 * shown), its whole part the
        // left pixel of the linear step, its fraction the right one's share.
        const long long num = std::max(0LL, (2LL * i + 1) * wide - shown);
        const long long den = 2LL * shown;
        long long left = num / den;
        long long share = ((num % den) * 256 + den / 2) / den;
        if (share == 256) {
            ++left;
            share = 0;
        }
        const long long right = std::min(left + 1, wide - 1);
        const auto first = static_cast<uint16_t>(left / n);
        // Both pixels of the n-times screen in one screen pixel: no blend.
        const bool blended = share != 0 && right / n != first;
        taps[static_cast<size_t>(i)] = {first, static_cast<uint16_t>(blended ? share : 0)};
    }
}

void ScreenScaler::Showing(const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
    // The taps run in order: a pixel shows screen pixel First, and First + 1
    // when blended.
    const auto reaches = [](const Tap& t) { return t.First + (t.Weight != 0 ? 1 : 0); };
    first = 0;
    const int count = static_cast<int>(taps.size());
    while (first < count && reaches(taps[static_cast<size_t>(first)]) < from) ++first;
    last = first;
    while (last < count && taps[static_cast<size_t>(last)].First < to) ++last;
}

void ScreenScaler::ScaleRow(const uint8_t* source, const uint32_t colours[16], int from, int to,
                            uint32_t* out) const {
    const Tap* tap = columns_.data() + from;
    for (int x = from; x < to; ++x, ++tap) {
        const uint32_t colour = colours[source[tap->First] & 15];
        out[x] = tap->Weight == 0 ? colour
                                  : Mix(colour, colours[source[tap->First + 1] & 15], tap->Weight);
    }
}

Area ScreenScaler::Draw(const uint8_t (*screen)[640], const uint32_t colours[16], const Picture& p,
                        uint32_t* pixels, int pitch, int width, int height, const Area& part) {
    if (p.Width != width_ || p.Height != height_) {
        width_ = p.Width;
        height_ = p.Height;
        Taps(width_, ScreenWidth, columns_);
        Taps(height_, ScreenHeight, rows_);
        for (auto& row : scaled_) row.resize(static_cast<size_t>(width_));
    }
    scaledRow_[0] = scaledRow_[1] = -1;  // the screen may have changed since
    if (part.Empty()) return {};
    // The picture's pixels that show the part, within the surface.
    int px0, px1, py0, py1;
    Showing(columns_, part.Left, part.Right, px0, px1);
    Showing(rows_, part.Top, part.Bottom, py0, py1);
    const int x0 = std::max({0, p.Left, p.Left + px0}), x1 = std::min(width, p.Left + px1);
    const int y0 = std::max({0, p.Top, p.Top + py0}), y1 = std::min(height, p.Top + py1);
    if (x0 >= x1 || y0 >= y1) return {};
    const int from = x0 - p.Left, to = x1 - p.Left;
    const size_t bytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
    // The screen row scaled across, from the two kept (screen row r in
    // slot r % 2, so that rows r and r + 1 are both at hand).
    auto scaled = [&](int r) -> const uint32_t* {
        std::vector<uint32_t>& row = scaled_[r & 1];
        if (scaledRow_[r & 1] != r) {
            ScaleRow(screen[r], colours, from, to, row.data());
            scaledRow_[r & 1] = r;
        }
        return row.data() + from;
    };
    for (int y = y0; y < y1; ++y) {
        const Tap& tap = rows_[static_cast<size_t>(y - p.Top)];
        auto* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                static_cast<ptrdiff_t>(y) * pitch) +
                    x0;
        const uint32_t* upper = scaled(tap.First);
        if (tap.Weight == 0) {
            std::memcpy(out, upper, bytes);
            continue;
        }
        const uint32_t* lower = scaled(tap.First + 1);
        for (int x = 0; x < x1 - x0; ++x) {
            out[x] = upper[x] == lower[x] ? upper[x] : Mix(upper[x], lower[x], tap.Weight);
        }
    }
    return {x0, y0, x1, y1};
}
