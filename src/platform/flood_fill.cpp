// FloodFill: a scanline fill of the 4-connected region around the seed.
//
// A pixel belongs to the region when its value is not the border colour and
// it has not been filled yet in this call. "Filled yet" is a visited mask, not
// the pixel's value, so a region that already holds the fill colour is still
// crossed completely. Each popped seed is widened to its whole run on the
// row, the run is painted, and one seed is pushed for every run of fillable
// pixels directly above and below it; diagonal neighbours are never looked at.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/raster.h"

namespace {

// The visited mask is cleared row by row, the first time a call touches the
// row, so a small fill costs nothing for the rest of the screen.
uint8_t Visited[ScreenHeight][ScreenWidth];
uint32_t RowStamp[ScreenHeight];
uint32_t CurrentStamp;

// Pending seeds, packed as y * ScreenWidth + x. A pixel is pushed at most once
// from the run above it and once from the run below it (each run is painted
// once), so twice the screen plus the first seed always fits.
uint32_t Seeds[2 * ScreenWidth * ScreenHeight + 1];

struct Region {
    uint8_t (*Pixels)[ScreenWidth];
    int Border;
    uint8_t Value;

    // Fresh: the row's visited marks belong to this call (clearing stale ones).
    void Fresh(int y) const {
        if (y < 0 || y >= ScreenHeight || RowStamp[y] == CurrentStamp) return;
        std::memset(Visited[y], 0, sizeof Visited[y]);
        RowStamp[y] = CurrentStamp;
    }
    // Fillable: for a pixel on a fresh row.
    bool Fillable(int x, int y) const { return Pixels[y][x] != Border && !Visited[y][x]; }
    void Paint(int left, int right, int y) const {
        std::memset(&Visited[y][left], 1, static_cast<size_t>(right - left + 1));
        std::memset(&Pixels[y][left], Value, static_cast<size_t>(right - left + 1));
    }
};

void NextStamp() {
    if (++CurrentStamp == 0) {  // after 2^32 fills: forget every stamp
        std::memset(RowStamp, 0, sizeof RowStamp);
        CurrentStamp = 1;
    }
}

}  // namespace

void FloodFill(int x, int y, int border) {
    RequireGraphics();
    if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
    NextStamp();
    const Region region{MutableGraphics().Pixels, border, FillValue()};
    size_t count = 0;
    Seeds[count++] = static_cast<uint32_t>(y * ScreenWidth + x);
    while (count > 0) {
        uint32_t seed = Seeds[--count];
        int sx = static_cast<int>(seed % ScreenWidth), sy = static_cast<int>(seed / ScreenWidth);
        region.Fresh(sy - 1);
        region.Fresh(sy);
        region.Fresh(sy + 1);
        if (!region.Fillable(sx, sy)) continue;
        int left = sx, right = sx;
        while (left > 0 && region.Fillable(left - 1, sy)) --left;
        while (right < ScreenWidth - 1 && region.Fillable(right + 1, sy)) ++right;
        region.Paint(left, right, sy);
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= ScreenHeight) continue;
            for (int i = left; i <= right; ++i) {
                if (!region.Fillable(i, ny)) continue;
                Seeds[count++] = static_cast<uint32_t>(ny * ScreenWidth + i);
                while (i < right && region.Fillable(i + 1, ny)) ++i;
            }
        }
    }
}
