// Circle and Ellipse: midpoint rasterisation of an axis-aligned ellipse.
//
// One quadrant is computed and mirrored, so every full ellipse is exactly
// symmetric. The quadrant has two regions, split where the curve's slope is
// 45 degrees: in the flat region each column x gets the row nearest to the
// curve, in the steep region each row y gets the nearest column. "Nearest" is
// the midpoint test: a row y is taken while the midpoint (x, y - 1/2) lies
// inside the ellipse. Evaluated in closed form, per column or row, only the
// columns and rows on the screen are visited, whatever the centre and radii.
// Where the two regions meet they are joined by an 8-connected step, so the
// outline is closed and a 4-connected fill cannot leak through it.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/raster.h"

namespace {

__extension__ typedef __int128 Wide;  // holds squares of products of two 32-bit values

// Which part of the outline is drawn: a full ellipse, or the arc from
// `Start` to `End` degrees, counter-clockwise from 3 o'clock, y up.
struct ArcRange {
    bool Full;
    double Start, End;  // in [0, 360)

    bool Contains(int64_t du, int64_t dv) const {  // (du, dv): offset on screen, dv downwards
        if (Full) return true;
        double angle = std::atan2(static_cast<double>(-dv), static_cast<double>(du)) * 180.0 /
                       std::numbers::pi;
        if (angle < 0) angle += 360.0;
        return Start <= End ? angle >= Start && angle <= End : angle >= Start || angle <= End;
    }
};

ArcRange MakeArc(int start, int end) {
    if (static_cast<int64_t>(end) - start >= 360) return {true, 0, 0};
    auto wrap = [](int degrees) { return static_cast<double>(((degrees % 360) + 360) % 360); };
    return {false, wrap(start), wrap(end)};
}

struct Outline {
    int64_t Cx, Cy;
    ArcRange Arc;
    uint8_t Value;

    // Plot4: the quadrant point (u, v), u and v >= 0, in all four quadrants.
    void Plot4(int64_t u, int64_t v) const {
        Plot(u, -v);
        Plot(-u, -v);
        Plot(u, v);
        Plot(-u, v);
    }
    void Plot(int64_t du, int64_t dv) const {
        if (Arc.Contains(du, dv)) PlotPixel(Cx + du, Cy + dv, Value);
    }
};

// LargestBelow: the largest t >= 0 with (k t)^2 < limit, or 0 when none.
int64_t LargestBelow(Wide k, Wide limit) {
    if (limit <= 0) return 0;
    // A first guess, made exact by the steps after it.
    auto t = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)) / static_cast<double>(k));
    while (t > 0 && (k * t) * (k * t) >= limit) --t;
    while ((k * (t + 1)) * (k * (t + 1)) < limit) ++t;
    return t;
}

// NearestMinor: in the region driven by the major coordinate m (radius rm),
// the minor coordinate (radius rn) of the pixel nearest to the curve: the
// number of half-integer midpoints k + 1/2 inside the ellipse.
int64_t NearestMinor(int64_t m, int64_t rm, int64_t rn) {
    Wide limit = Wide{4} * rn * rn * (Wide{rm} * rm - Wide{m} * m);
    return (LargestBelow(rm, limit) + 1) / 2;
}

// RegionEnd: the last major coordinate of the region before the 45-degree
// point, the largest m with m^2 (rm^2 + rn^2) <= rm^4.
int64_t RegionEnd(int64_t rm, int64_t rn) {
    Wide rm2 = Wide{rm} * rm, sum = rm2 + Wide{rn} * rn, limit = rm2 * rm2;
    auto m = static_cast<int64_t>(static_cast<double>(rm2) / std::sqrt(static_cast<double>(sum)));
    while (m > 0 && Wide{m} * m * sum > limit) --m;
    while (Wide{m + 1} * (m + 1) * sum <= limit) ++m;
    return m;
}

// VisibleOffsets: the offsets d >= 0 for which centre + d or centre - d lies
// in [0, size - 1], as [first, last]; empty when first > last.
void VisibleOffsets(int64_t centre, int64_t size, int64_t& first, int64_t& last) {
    if (centre < 0) {
        first = -centre;
        last = size - 1 - centre;
    } else if (centre > size - 1) {
        first = centre - (size - 1);
        last = centre;
    } else {
        first = 0;
        last = centre > size - 1 - centre ? centre : size - 1 - centre;
    }
}

void DrawOutline(int64_t cx, int64_t cy, int64_t rx, int64_t ry, const ArcRange& arc) {
    if (rx < 0 || ry < 0) return;
    if (cx + rx < 0 || cx - rx > ScreenWidth - 1 || cy + ry < 0 || cy - ry > ScreenHeight - 1)
        return;
    const Outline out{cx, cy, arc, InkValue()};
    int64_t firstX, lastX, firstY, lastY;
    VisibleOffsets(cx, ScreenWidth, firstX, lastX);
    VisibleOffsets(cy, ScreenHeight, firstY, lastY);
    // A flat ellipse is a line through the centre.
    if (ry == 0) {
        for (int64_t u = firstX; u <= lastX && u <= rx; ++u) out.Plot4(u, 0);
        return;
    }
    if (rx == 0) {
        for (int64_t v = firstY; v <= lastY && v <= ry; ++v) out.Plot4(0, v);
        return;
    }
    // The flat region: columns 0..endX, each with its nearest row.
    int64_t endX = RegionEnd(rx, ry);
    for (int64_t u = firstX; u <= lastX && u <= endX; ++u) out.Plot4(u, NearestMinor(u, rx, ry));
    // The steep region: rows 0..endY, each with its nearest column.
    int64_t endY = RegionEnd(ry, rx);
    for (int64_t v = firstY; v <= lastY && v <= endY; ++v) out.Plot4(NearestMinor(v, ry, rx), v);
    // Join the two regions' last pixels where they are not yet neighbours.
    int64_t u = endX, v = NearestMinor(endX, rx, ry);
    const int64_t lastU = NearestMinor(endY, ry, rx), lastV = endY;
    while (u + 1 < lastU || v - 1 > lastV) {
        if (u + 1 < lastU) ++u;
        if (v - 1 > lastV) --v;
        out.Plot4(u, v);
    }
}

}  // namespace

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    RequireGraphics();
    DrawOutline(x, y, xRadius, yRadius, MakeArc(startAngle, endAngle));
}

// Circle: the ellipse with both radii equal (the screen's pixels are square).
void Circle(int x, int y, int radius) {
    RequireGraphics();
    DrawOutline(x, y, radius, radius, MakeArc(0, 360));
}
