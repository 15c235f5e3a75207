// The drawing operations on the framebuffer: settings, lines, rectangles,
// bars, ellipses, the flood fill, clipping, text and the failed start.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/backend.h"
#include "platform/pixel_probe.h"
#include "support/headless_fixture.h"

namespace {

// Comparing CountOf(0) with this total, or with this total less an expected count, shows that a
// drawing left the rest of the screen alone.
constexpr int ScreenPixels = ScreenWidth * ScreenHeight;

// Reads the screen through one pointer, so it relies on the rows of Pixels lying end to end,
// ScreenWidth bytes apart. Pixel (x, y) lands at y * ScreenWidth + x, the index ReferenceFill uses
// too. The result is a copy that later drawing cannot change.
std::vector<uint8_t> Snapshot() {
    const auto* first = &Graphics().Pixels[0][0];
    return std::vector<uint8_t>(first, first + ScreenPixels);
}

// Pixels moved past an edge are dropped, so the result is what a correctly clipped drawing at the
// new place must show. With dx = -300, (320, 240) becomes (20, 240), while (220, 240) disappears.
PixelSet Shifted(const PixelSet& pixels, int dx, int dy) {
    PixelSet out;
    for (auto [x, y] : pixels)
        if (x + dx >= 0 && x + dx < ScreenWidth && y + dy >= 0 && y + dy < ScreenHeight)
            out.insert({x + dx, y + dy});
    return out;
}

class GraphicsTest : public HeadlessTest {
  protected:
    // Tests that draw without choosing a colour rely on the state StartGraphics leaves here: White
    // for lines and a solid White fill. A change of those defaults would break their
    // PixelsOf(White) checks.
    void SetUp() override {
        HeadlessTest::SetUp();
        StartGraphics();
    }
};

// --- Start-up, background, clearing, reading back --------------------------

TEST_F(GraphicsTest, InitGraphClearsTheScreenAndSetsTheDefaults) {
    SetColor(Red);
    SetFillStyle(EmptyFill, Blue);
    SetBkColor(LightGray);
    SetTextStyle(TriplexFont, HorizDir, 5);
    // The bar needs a visible fill. With the EmptyFill set above it would paint 0, and the
    // CountOf(0) check below would pass even if the restart cleared nothing.
    SetFillStyle(SolidFill, Green);
    Bar(0, 0, 100, 100);
    StartGraphics();

    const GraphicsState& g = Graphics();
    EXPECT_TRUE(g.Initialised);
    EXPECT_EQ(g.DrawColour, White);
    EXPECT_EQ(g.FillPattern, SolidFill);
    EXPECT_EQ(g.FillColour, White);
    EXPECT_EQ(g.BackgroundColour, Black);
    EXPECT_EQ(g.TextFont, 0);
    EXPECT_EQ(g.TextDirection, HorizDir);
    EXPECT_EQ(g.TextSize, 1);
    EXPECT_EQ(CountOf(0), ScreenPixels);
}

// Pixels hold colour numbers, and the background is a separate setting that decides how number 0
// looks. The line puts a second value on the screen, so the comparison covers both zero and
// non-zero pixels.
TEST_F(GraphicsTest, SetBkColorChangesWhatZeroShowsButNoPixel) {
    SetColor(Red);
    Line(0, 0, 639, 479);
    std::vector<uint8_t> before = Snapshot();
    SetBkColor(LightGray);
    EXPECT_EQ(Graphics().BackgroundColour, LightGray);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GraphicsTest, ClearDeviceFillsTheScreenWithZero) {
    SetFillStyle(SolidFill, Yellow);
    Bar(0, 0, 639, 479);
    // With a background other than 0, clearing to the background's number instead of 0 would leave
    // 7-like values behind and fail the count.
    SetBkColor(LightGray);
    ClearDevice();
    EXPECT_EQ(CountOf(0), ScreenPixels);
    EXPECT_EQ(Graphics().BackgroundColour, LightGray);
}

TEST_F(GraphicsTest, GetPixelReturnsTheValueLastDrawnAndZeroOffScreen) {
    SetColor(LightBlue);
    // A line whose ends coincide sets a single pixel, which makes it the means of plotting one
    // point here.
    Line(10, 20, 10, 20);
    EXPECT_EQ(GetPixel(10, 20), LightBlue);
    SetColor(Cyan);
    Line(10, 20, 10, 20);
    EXPECT_EQ(GetPixel(10, 20), Cyan);
    EXPECT_EQ(GetPixel(11, 20), 0);

    // The screen is painted White first, so a 0 read below can only come from the bounds check.
    // The INT_MIN and INT_MAX pairs would overflow an index computed before that check.
    SetFillStyle(SolidFill, White);
    Bar(0, 0, 639, 479);
    struct Off {
        int X, Y;
    } offScreen[] = {{-1, 0}, {640, 0}, {0, -1}, {0, 480}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    for (auto [x, y] : offScreen) EXPECT_EQ(GetPixel(x, y), 0) << x << "," << y;
    // The last column and row still belong to the screen: the limits exclude 640 and 480, not 639
    // and 479.
    EXPECT_EQ(GetPixel(639, 479), White);
}

// --- Lines -----------------------------------------------------------------

TEST_F(GraphicsTest, LinesHaveOnePixelPerStepIncludingBothEnds) {
    // From the centre into every octant, along the axes and the diagonals.
    struct End {
        int Dx, Dy;
    } ends[] = {{37, 11},  {11, 37}, {-11, 37}, {-37, 11}, {-37, -11}, {-11, -37}, {11, -37},
                {37, -11}, {40, 0},  {0, 40},   {-40, 0},  {0, -40},   {25, 25},   {-25, 25},
                {7, 2},    {2, -7},  {100, 1},  {1, 100},  {3, 2},     {1, 0},     {0, 0}};
    // The longest line runs 100 pixels from here, so none reaches an edge and clipping plays no
    // part in this test.
    const int cx = 320, cy = 240;
    for (auto [dx, dy] : ends) {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        ClearDevice();
        Line(cx, cy, cx + dx, cy + dy);
        PixelSet line = PixelsOf(White);
        // The longer axis sets the number of steps, and both ends count: (37, 11) takes 37 steps
        // and 38 pixels, (0, 0) takes no step and one pixel.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        EXPECT_EQ(static_cast<int>(line.size()), steps + 1);
        EXPECT_TRUE(line.count({cx, cy}));
        EXPECT_TRUE(line.count({cx + dx, cy + dy}));

        // One pixel per step of the major axis, the nearest to the true line,
        // and each step moves at most one pixel on the minor axis.
        bool xMajor = std::abs(dx) >= std::abs(dy);
        int previousMinor = 0;
        for (int t = 0; t <= steps; ++t) {
            // t counts outwards from the centre, and major is the same distance with the line's
            // sign. For (37, 11) at t = 10, exact is 10 * 11 / 37 = 2.97, so the pixel must lie at
            // minor 3. The point case is set to 0 because 0 / 0 would give no number.
            int major = (xMajor ? (dx < 0 ? -t : t) : (dy < 0 ? -t : t));
            double exact = steps == 0 ? 0 : major * (xMajor ? double(dy) / dx : double(dx) / dy);
            int found = 0, minor = 0;
            // The whole cross-section is scanned, one pixel beyond the line's length on both
            // sides, instead of just the expected spot. A doubled pixel therefore raises found to
            // 2 and a gap leaves it at 0.
            for (int m = -steps - 1; m <= steps + 1; ++m) {
                bool set =
                    xMajor ? line.count({cx + major, cy + m}) : line.count({cx + m, cy + major});
                if (set) {
                    ++found;
                    minor = m;
                }
            }
            ASSERT_EQ(found, 1) << "step " << t;
            EXPECT_LE(std::abs(minor - exact), 0.5) << "step " << t;
            // The first step has no predecessor to compare with.
            if (t > 0) {
                EXPECT_LE(std::abs(minor - previousMinor), 1) << "step " << t;
            }
            previousMinor = minor;
        }

        ClearDevice();
        // A tie can be rounded either way, but it must not depend on the direction. For (100, 1)
        // at t = 50 the true line is at 0.5, where both 0 and 1 pass the distance check above;
        // drawing backwards must pick the same one.
        Line(cx + dx, cy + dy, cx, cy);
        EXPECT_EQ(PixelsOf(White), line) << "the reverse line differs";
    }
}

// --- Rectangles and bars ---------------------------------------------------

TEST_F(GraphicsTest, RectangleIsTheOutlineWithCornersGivenInAnyOrder) {
    struct Corners {
        int X1, Y1, X2, Y2;
    } orders[] = {
        {402, 172, 618, 203}, {402, 203, 618, 172}, {618, 172, 402, 203}, {618, 203, 402, 172}};
    PixelSet expected;
    // The set merges the four corners that both loops insert. It holds 2 * 217 + 2 * 32 - 4 = 494
    // pixels.
    for (int x = 402; x <= 618; ++x) expected.insert({x, 172}), expected.insert({x, 203});
    for (int y = 172; y <= 203; ++y) expected.insert({402, y}), expected.insert({618, y});
    for (auto [x1, y1, x2, y2] : orders) {
        ClearDevice();
        SetColor(Brown);
        Rectangle(x1, y1, x2, y2);
        EXPECT_EQ(PixelsOf(Brown), expected) << x1 << "," << y1 << "-" << x2 << "," << y2;
        // Catches stray pixels in a colour other than Brown, which the comparison above cannot
        // see.
        EXPECT_EQ(CountOf(0), ScreenPixels - static_cast<int>(expected.size()));
    }
}

TEST_F(GraphicsTest, FlatRectanglesAreLinesAndPoints) {
    // With no width the two upright sides fall on the same column, so rows 10 to 20 give 11 pixels
    // and not 22.
    Rectangle(10, 10, 10, 20);
    EXPECT_EQ(CountOf(White), 11);
    ClearDevice();
    Rectangle(3, 3, 3, 3);
    EXPECT_EQ(PixelsOf(White), (PixelSet{{3, 3}}));
}

TEST_F(GraphicsTest, BarFillsInclusivelyInTheFillColourWithNoOutline) {
    // The line colour differs from the fill colour, so an outline drawn around the bar would show
    // up as Yellow.
    SetColor(Yellow);
    SetFillStyle(SolidFill, Red);
    // The corners come in reverse order and both are included: columns 10 to 13 and rows 20 to 22
    // make 4 * 3 = 12 pixels.
    Bar(13, 22, 10, 20);
    PixelSet expected;
    for (int y = 20; y <= 22; ++y)
        for (int x = 10; x <= 13; ++x) expected.insert({x, y});
    EXPECT_EQ(PixelsOf(Red), expected);
    EXPECT_EQ(CountOf(Yellow), 0);
}

TEST_F(GraphicsTest, BarPatternsPaintZeroWhenEmptyAndTheColourOtherwise) {
    struct Case {
        // Painted is the value expected in the pixels. It differs from Colour just for EmptyFill,
        // which ignores the colour it is given and paints 0.
        int Pattern, Colour, Painted;
    } cases[] = {
        {EmptyFill, LightGreen, 0}, {SolidFill, Blue, Blue}, {5, Green, Green}, {11, Cyan, Cyan}};
    for (auto [pattern, colour, painted] : cases) {
        // A Magenta ground makes a bar of zeros countable, since on a cleared screen it could not
        // be told from no bar at all. Columns 100 to 199 and rows 100 to 149 give 5000 pixels.
        SetFillStyle(SolidFill, Magenta);
        Bar(0, 0, 639, 479);
        SetFillStyle(pattern, colour);
        Bar(100, 100, 199, 149);
        EXPECT_EQ(CountOf(painted), 100 * 50) << "pattern " << pattern;
        EXPECT_EQ(CountOf(Magenta), ScreenPixels - 100 * 50) << "pattern " << pattern;
    }
}

// --- Flood fill ------------------------------------------------------------

// ReferenceFill: the region a 4-neighbour fill must paint, found by a plain
// breadth-first search over a copy of the screen.
std::vector<uint8_t> ReferenceFill(std::vector<uint8_t> pixels, int x, int y, int border,
                                   uint8_t value) {
    // The visited marks are kept apart from the pixel values because the region may already
    // contain the fill value. Taking that value as a sign of a visited pixel would cut the search
    // short.
    std::vector<bool> seen(pixels.size());
    std::queue<std::pair<int, int>> open;
    auto visit = [&](int px, int py) {
        // The bounds must be checked before the index is formed: x = 640 in row 0 would otherwise
        // address the first pixel of row 1.
        if (px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) return;
        size_t i = static_cast<size_t>(py * ScreenWidth + px);
        if (seen[i] || pixels[i] == border) return;
        // Marked when queued, not when taken out, so a pixel reached from several neighbours
        // enters the queue once.
        seen[i] = true;
        open.push({px, py});
    };
    // The starting point passes the same checks as its neighbours, so a seed off the screen or on
    // the border returns the copy unchanged.
    visit(x, y);
    while (!open.empty()) {
        auto [px, py] = open.front();
        open.pop();
        pixels[static_cast<size_t>(py * ScreenWidth + px)] = value;
        visit(px + 1, py), visit(px - 1, py), visit(px, py + 1), visit(px, py - 1);
    }
    return pixels;
}

TEST_F(GraphicsTest, FloodFillNeverLeaksBetweenDiagonalPixels) {
    SetColor(White);
    Rectangle(100, 100, 200, 200);
    // The diagonal's pixels touch only at their corners. A fill that also stepped diagonally would
    // slip from (151, 150) to (150, 151), between the line's pixels (150, 150) and (151, 151), and
    // paint the lower triangle too.
    Line(100, 100, 200, 200);
    SetFillStyle(SolidFill, Red);
    FloodFill(190, 110, White);
    PixelSet expected;  // the triangle strictly above the diagonal, inside the box
    // Row 101 contributes 98 pixels and the rows shrink by one down to none in row 199, 4851 in
    // all.
    for (int y = 101; y <= 199; ++y)
        for (int x = y + 1; x <= 199; ++x) expected.insert({x, y});
    EXPECT_EQ(PixelsOf(Red), expected);
}

TEST_F(GraphicsTest, FloodFillOverwritesEveryOtherValueInTheRegion) {
    SetColor(White);
    Rectangle(50, 50, 150, 150);
    // The line, the bar and the circle use colours other than the border's. The fill must run over
    // them and into the circle's inside, because White alone stops it.
    SetColor(Cyan);
    Line(60, 60, 140, 90);
    SetFillStyle(SolidFill, Magenta);
    Bar(70, 100, 90, 130);
    SetColor(Brown);
    Circle(120, 120, 10);
    SetFillStyle(SolidFill, Red);
    FloodFill(55, 140, White);
    // The inside spans 51 to 149, hence 99 * 99. The White frame keeps its 400 pixels, and
    // everything outside the 101 * 101 square is still 0.
    EXPECT_EQ(CountOf(Red), 99 * 99);
    EXPECT_EQ(CountOf(White), 4 * 100);
    EXPECT_EQ(CountOf(0), ScreenPixels - 101 * 101);
}

TEST_F(GraphicsTest, FloodFillCrossesPartsAlreadyInTheFillColour) {
    SetColor(White);
    Rectangle(50, 50, 150, 150);
    SetFillStyle(SolidFill, Red);
    // The seed lies left of the band, so the right half can be reached only by passing through
    // pixels that are Red already. The Red line below likewise shuts off the upper left part for a
    // fill that takes its own colour as done.
    Bar(100, 51, 102, 149);  // a band of the fill colour across the whole region
    SetColor(Red);
    Line(51, 80, 99, 80);
    FloodFill(60, 100, White);
    EXPECT_EQ(CountOf(Red), 99 * 99);
}

TEST_F(GraphicsTest, FloodFillFromTheBorderColourOrOffScreenFillsNothing) {
    SetColor(White);
    Rectangle(50, 50, 150, 150);
    SetColor(Green);
    Line(0, 0, 639, 0);
    // One snapshot serves all the seeds because none of them may change a pixel.
    std::vector<uint8_t> before = Snapshot();
    SetFillStyle(SolidFill, Red);
    struct Seed {
        // The first three seeds sit on a pixel of their own border colour. The next four lie one
        // step off an edge, where a fill that checked only the neighbours would creep onto the
        // screen.
        int X, Y, Border;
    } seeds[] = {{50, 50, White},  {100, 150, White}, {300, 0, Green},  {-1, 10, White},
                 {640, 10, White}, {10, -1, White},   {10, 480, White}, {INT_MIN, INT_MAX, White}};
    for (auto [x, y, border] : seeds) {
        FloodFill(x, y, border);
        EXPECT_EQ(Snapshot(), before) << x << "," << y;
    }
}

TEST_F(GraphicsTest, FloodFillWithNothingInTheWayReachesEveryEdge) {
    SetFillStyle(SolidFill, LightBlue);
    FloodFill(320, 240, White);
    EXPECT_EQ(CountOf(LightBlue), ScreenPixels);
    // EmptyFill paints 0 whatever colour is set, so this second fill turns the LightBlue screen
    // back to 0. It starts in the last corner to show that the spread works from an edge as well.
    SetFillStyle(EmptyFill, Yellow);
    FloodFill(639, 479, White);
    EXPECT_EQ(CountOf(0), ScreenPixels);
}

TEST_F(GraphicsTest, FloodFillMatchesAFourNeighbourSearchOnAScribble) {
    // Lines of the border colour and of two other colours, crossing at every
    // angle, make regions with hollows opening up and down.
    uint32_t random = 12345;
    auto next = [&](int range) {
        random = random * 1103515245u + 12345u;
        // The low bits of such a generator repeat after very short cycles, the lowest simply
        // alternating, so they are shifted out before the remainder is taken.
        return static_cast<int>((random >> 8) % static_cast<uint32_t>(range));
    };
    // White is listed three times to make about three lines in five a border; the others are
    // obstacles the fill must paint over.
    const int colours[] = {White, White, White, Cyan, Red};
    for (int i = 0; i < 80; ++i) {
        SetColor(colours[next(5)]);
        Line(next(640), next(480), next(640), next(480));
    }
    for (int i = 0; i < 40; ++i) {
        SetColor(White);
        // Centres near 0 let circles run off the left and top edges, which gives regions bounded
        // partly by the screen itself. Radii run from 3 to 32.
        int x = next(600), y = next(440);
        Circle(x, y, 3 + next(30));
    }
    struct Seed {
        int X, Y, Colour;
    } seeds[] = {{320, 240, Red}, {5, 5, Green}, {600, 400, Red}, {100, 300, 0}};
    for (auto [x, y, colour] : seeds) {
        // Value 0 goes through EmptyFill, so both ways of painting are compared with the search.
        SetFillStyle(colour == 0 ? EmptyFill : SolidFill, colour);
        // The seeds share one screen, and the reference is taken from it just before the real
        // fill. Later seeds thus also meet areas painted by earlier ones, and a seed that hits
        // White must leave both results unchanged.
        std::vector<uint8_t> expected =
            ReferenceFill(Snapshot(), x, y, White, static_cast<uint8_t>(colour));
        FloodFill(x, y, White);
        EXPECT_EQ(Snapshot(), expected) << "seed " << x << "," << y;
    }
}

// --- Circles and ellipses --------------------------------------------------

struct Radii {
    // Distances from the centre to the extreme pixels, so the full shape is 2 * Rx + 1 columns
    // wide and 2 * Ry + 1 rows high.
    int Rx, Ry;
};
// The piece glyphs' small ellipses, thin ones, ones whose flat and steep
// parts meet two pixels apart (7 x 7, 10 x 8, 8 x 11), and a few large ones.
const Radii EllipseCases[] = {{1, 1},   {2, 3},   {4, 5},     {6, 2},  {7, 2},  {1, 8},
                              {8, 1},   {3, 3},   {7, 7},     {10, 8}, {8, 11}, {30, 30},
                              {57, 23}, {23, 57}, {200, 120}, {319, 3}};

TEST_F(GraphicsTest, FullEllipsesAreClosedSymmetricAndOnTheCurve) {
    const int cx = 320, cy = 240;
    for (auto [rx, ry] : EllipseCases) {
        SCOPED_TRACE(std::to_string(rx) + "x" + std::to_string(ry));
        ClearDevice();
        SetColor(White);
        Ellipse(cx, cy, 0, 360, rx, ry);
        PixelSet outline = PixelsOf(White);
        for (auto [x, y] : outline) {
            // Mirroring about the centre takes x to 2 * cx - x: column 350 must have a partner in
            // column 290.
            EXPECT_TRUE(outline.count({2 * cx - x, y})) << x << "," << y;
            EXPECT_TRUE(outline.count({x, 2 * cy - y})) << x << "," << y;
            // The curve passes through the pixel's square.
            double lowest = 1e9, highest = -1e9;
            for (auto [ox, oy] :
                 {std::pair{0.0, 0.0}, {-.5, -.5}, {.5, -.5}, {-.5, .5}, {.5, .5}}) {
                double u = x - cx + ox, v = y - cy + oy;
                // f is negative inside the ellipse, 0 on it and positive outside. Values on both
                // sides of 0 among the centre and the corners of the pixel mean that the curve
                // crosses its square. For radii 1 x 1 and the pixel one right of the centre, the
                // corners give -0.5 and 1.5.
                double f = u * u / (double(rx) * rx) + v * v / (double(ry) * ry) - 1;
                lowest = std::min(lowest, f);
                highest = std::max(highest, f);
            }
            EXPECT_TRUE(lowest <= 0 && highest >= 0) << x << "," << y << " is off the curve";
        }
        // The check above accepts any pixel near the curve but would not notice a missing one, so
        // the four tips are required by name.
        for (auto p : {std::pair{cx + rx, cy}, {cx - rx, cy}, {cx, cy + ry}, {cx, cy - ry}})
            EXPECT_TRUE(outline.count(p)) << "extreme point " << p.first << "," << p.second;

        // Closed: a 4-neighbour fill from the centre stays inside.
        SetFillStyle(SolidFill, Red);
        // A gap in the outline would let Red spill out to the screen's edges and push the box
        // below past the tips.
        FloodFill(cx, cy, White);
        PixelBox inside;
        for (auto [x, y] : PixelsOf(Red)) {
            inside.Left = std::min(inside.Left, x), inside.Right = std::max(inside.Right, x);
            inside.Top = std::min(inside.Top, y), inside.Bottom = std::max(inside.Bottom, y);
        }
        // If nothing were filled, the box would keep its starting values, so the fill itself is
        // confirmed first.
        EXPECT_EQ(GetPixel(cx, cy), Red);
        EXPECT_GT(inside.Left, cx - rx);
        EXPECT_LT(inside.Right, cx + rx);
        EXPECT_GT(inside.Top, cy - ry);
        EXPECT_LT(inside.Bottom, cy + ry);
    }
}

TEST_F(GraphicsTest, CircleIsTheEllipseWithEqualRadii) {
    // Radius 0 is included: both calls must then give the same single point.
    for (int r : {0, 1, 4, 13, 100}) {
        ClearDevice();
        Ellipse(320, 240, 0, 360, r, r);
        PixelSet ellipse = PixelsOf(White);
        ClearDevice();
        Circle(320, 240, r);
        EXPECT_EQ(PixelsOf(White), ellipse) << "radius " << r;
    }
}

TEST_F(GraphicsTest, FlatEllipsesAreLinesThroughTheCentre) {
    PixelSet across, down;
    for (int x = 95; x <= 105; ++x) across.insert({x, 100});
    for (int y = 96; y <= 104; ++y) down.insert({100, y});
    // A zero radius cannot go into the curve's equation, which divides by it. The shape becomes a
    // line instead: radius 5 gives the 11 columns 95 to 105, radius 4 below gives the 9 rows 96 to
    // 104.
    Ellipse(100, 100, 0, 360, 5, 0);
    EXPECT_EQ(PixelsOf(White), across);
    ClearDevice();
    Ellipse(100, 100, 0, 360, 0, 4);
    EXPECT_EQ(PixelsOf(White), down);
    ClearDevice();
    Circle(100, 100, 0);
    EXPECT_EQ(PixelsOf(White), (PixelSet{{100, 100}}));
}

TEST_F(GraphicsTest, ArcsKeepThePartOfTheFullEllipseBetweenTheirAngles) {
    const int cx = 320, cy = 240;
    Ellipse(cx, cy, 0, 360, 40, 30);
    PixelSet full = PixelsOf(White);
    struct Arc {
        int Start, End;
        // Takes the offset from the centre. Angles start at the right and turn anticlockwise while
        // rows grow downwards, so 0 to 90 is the part with du >= 0 and dv <= 0. An arc may run
        // past 360: 270 to 450 is the right half. Pixels on the axes belong to the arcs on both
        // sides.
        std::function<bool(int, int)> Keeps;
    } arcs[] = {{0, 90, [](int du, int dv) { return du >= 0 && dv <= 0; }},
                {90, 180, [](int du, int dv) { return du <= 0 && dv <= 0; }},
                {270, 450, [](int du, int) { return du >= 0; }},
                {180, 360, [](int, int dv) { return dv >= 0; }}};
    for (const Arc& arc : arcs) {
        // The expected arc is cut out of the full outline, so an arc must reuse exactly its pixels
        // and not round them anew.
        PixelSet expected;
        for (auto [x, y] : full)
            if (arc.Keeps(x - cx, y - cy)) expected.insert({x, y});
        ClearDevice();
        Ellipse(cx, cy, arc.Start, arc.End, 40, 30);
        EXPECT_EQ(PixelsOf(White), expected) << arc.Start << ".." << arc.End;
    }
}

// --- Clipping --------------------------------------------------------------

TEST_F(GraphicsTest, LinesWithHugeEndsDrawJustTheirVisiblePixels) {
    PixelSet diagonal, top, bottom, left, right;
    // The diagonal leaves the screen at the bottom, so it ends at (479, 479) although there are
    // more columns.
    for (int i = 0; i < ScreenHeight; ++i)
        diagonal.insert({i, i}), left.insert({0, i}), right.insert({639, i});
    for (int i = 0; i < ScreenWidth; ++i) top.insert({i, 0}), bottom.insert({i, 479});
    struct Case {
        // The distance from INT_MIN to INT_MAX is 4294967295, which does not fit in an int, so the
        // line code needs wider arithmetic. Clipping also has to come before the walk, or one line
        // would take over four billion steps.
        int X1, Y1, X2, Y2;
        const PixelSet* Expected;
    } cases[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX, &diagonal},
                 {INT_MAX, 0, INT_MIN, 0, &top},
                 {INT_MIN, 479, INT_MAX, 479, &bottom},
                 {0, INT_MAX, 0, INT_MIN, &left},
                 {639, INT_MIN, 639, INT_MAX, &right}};
    for (auto [x1, y1, x2, y2, expected] : cases) {
        ClearDevice();
        Line(x1, y1, x2, y2);
        EXPECT_EQ(PixelsOf(White), *expected) << x1 << "," << y1 << "-" << x2 << "," << y2;
    }
    struct Off {
        int X1, Y1, X2, Y2;
    } offScreen[] = {{-5, -5, -100, -1000},
                     {INT_MAX, 0, INT_MAX, 479},
                     {640, -1, 2000, 479},
                     {INT_MIN, 480, INT_MAX, INT_MAX}};
    ClearDevice();
    // The four lines are drawn on one cleared screen, so the single count afterwards covers them
    // all. Two of them start just past an edge, at column 640 and at row 480.
    for (auto [x1, y1, x2, y2] : offScreen) Line(x1, y1, x2, y2);
    EXPECT_EQ(CountOf(0), ScreenPixels);
}

TEST_F(GraphicsTest, ShapesCutByAnEdgeKeepTheirPixelsOnScreen) {
    struct Shape {
        const char* Name;
        std::function<void(int, int)> Draw;
    } shapes[] = {
        {"line", [](int dx, int dy) { Line(200 + dx, 150 + dy, 330 + dx, 290 + dy); }},
        {"rectangle", [](int dx, int dy) { Rectangle(250 + dx, 200 + dy, 400 + dx, 300 + dy); }},
        {"bar", [](int dx, int dy) { Bar(250 + dx, 200 + dy, 400 + dx, 300 + dy); }},
        {"circle", [](int dx, int dy) { Circle(320 + dx, 240 + dy, 100); }},
        {"ellipse", [](int dx, int dy) { Ellipse(320 + dx, 240 + dy, 0, 360, 150, 60); }},
        {"text", [](int dx, int dy) {
             SetTextStyle(TriplexFont, HorizDir, 5);
             OutTextXY(200 + dx, 200 + dy, "TORVEL 1.0");
         }}};
    // Past each of the four edges, and past two corners.
    struct Offset {
        // The moves test that clipping drops pixels without bending the rest: cutting a line and
        // restarting it from a rounded edge point would shift the remaining steps.
        int Dx, Dy;
    } offsets[] = {{-300, 0}, {330, 0}, {0, -230}, {0, 220}, {-290, -210}, {300, 200}};
    for (const Shape& shape : shapes) {
        ClearDevice();
        shape.Draw(0, 0);
        // At offset 0 a shape must lie wholly on the screen. Otherwise a move could bring in
        // pixels that this set lacks, and the comparison would fail for a correct drawing.
        PixelSet whole = PixelsOf(White);
        for (auto [dx, dy] : offsets) {
            ClearDevice();
            shape.Draw(dx, dy);
            EXPECT_EQ(PixelsOf(White), Shifted(whole, dx, dy))
                << shape.Name << " moved by " << dx << "," << dy;
        }
    }
}

TEST_F(GraphicsTest, HugeShapesStayInsideTheScreen) {
    // Each is drawn on an empty screen; what must be visible is given.
    struct Case {
        const char* Name;
        std::function<void()> Draw;
        // The number of White pixels expected. An outline that encloses the screen shows none,
        // while one along the edges shows 2 * (640 + 480) - 4 = 2236, its corners being shared.
        // With the centre at INT_MIN / 2 and a radius of INT_MAX, the left tip lies below INT_MIN,
        // so even finding the extremes needs more than an int.
        int Visible;
    } cases[] = {
        {"bar over everything", [] { Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, ScreenPixels},
        {"rectangle around everything", [] { Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }, 0},
        {"rectangle on the edges", [] { Rectangle(0, 0, 639, 479); }, 2 * (640 + 480) - 4},
        {"circle around everything", [] { Circle(320, 240, INT_MAX); }, 0},
        {"ellipse far away", [] { Ellipse(INT_MAX, INT_MIN, 0, 360, INT_MAX, INT_MAX); }, 0},
        {"ellipse around everything", [] { Ellipse(INT_MIN / 2, 240, 0, 360, INT_MAX, INT_MAX); },
         0},
        {"negative radius", [] { Circle(320, 240, -5); }, 0},
        {"text far away", [] { OutTextXY(INT_MAX, INT_MAX, "far"); }, 0},
        {"text before the origin", [] { OutTextXY(INT_MIN, INT_MIN, "far"); }, 0},
        {"fill far away", [] { FloodFill(INT_MIN, INT_MIN, White); }, 0}};
    for (const Case& c : cases) {
        ClearDevice();
        // Filling in White lets one count serve bars, fills and outlines alike.
        SetFillStyle(SolidFill, White);
        c.Draw();
        EXPECT_EQ(CountOf(White), c.Visible) << c.Name;
    }
    // The tall ellipse's top reaches up to row 240 and not beyond.
    ClearDevice();
    // The centre is in row 1000240, so the tip is in row 240. At the bottom of the screen the
    // curve has moved little more than one pixel away from column 320, a nearly upright sliver of
    // a huge shape.
    Ellipse(320, 240 + 1000000, 0, 360, 50, 1000000);
    EXPECT_EQ(GetPixel(320, 240), White);
    EXPECT_EQ(InkBox().Top, 240);
}

// --- Text ------------------------------------------------------------------

TEST_F(GraphicsTest, TextDrawnAgainInColourZeroLeavesNoPixel) {
    const char* texts[] = {"Choose a Field to Go", "My Move...Thinking", "Exp. Value:", "-125.00",
                           "12.HG8:F6"};
    for (int size : {1, 2, 5}) {
        for (const char* text : texts) {
            SetTextStyle(TriplexFont, HorizDir, size);
            SetColor(Yellow);
            OutTextXY(17, 173, text);
            // Text that drew nothing would pass the erasing check below, so ink is required first.
            ASSERT_GT(CountOf(Yellow), 0) << text;
            SetColor(0);
            // Drawing in colour 0 erases only if the pixels hit depend on text, place and size but
            // not on colour. The loop does not clear the screen, so this erasing also prepares it
            // for the next text.
            OutTextXY(17, 173, text);
            EXPECT_EQ(CountOf(0), ScreenPixels) << text << " at size " << size;
        }
    }
}

TEST_F(GraphicsTest, TextIsPlacedByTheTopLeftOfItsCell) {
    // At this size the 4 units mentioned below come to 2 pixels, which puts the top of the letter
    // in row 102.
    SetTextStyle(TriplexFont, HorizDir, 2);
    OutTextXY(100, 100, "E");
    PixelSet first = PixelsOf(White);
    PixelBox box = InkBox();
    // A capital starts 4 units below the cell's top; its left edge has a
    // bearing of a unit or two.
    EXPECT_EQ(box.Top, 102);
    EXPECT_GE(box.Left, 100);
    EXPECT_LE(box.Left, 102);
    // Moved by any whole number of pixels, the text is the same pixels moved.
    for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {-37, 53}, {211, -99}}) {
        ClearDevice();
        OutTextXY(100 + dx, 100 + dy, "E");
        EXPECT_EQ(PixelsOf(White), Shifted(first, dx, dy)) << dx << "," << dy;
    }
}

TEST_F(GraphicsTest, TextGrowsWithItsSize) {
    // Indexed directly by the text size, so entries 1, 2 and 5 are used.
    int width[6] = {};
    for (int size : {1, 2, 5}) {
        ClearDevice();
        SetTextStyle(TriplexFont, HorizDir, size);
        OutTextXY(0, 0, "Choose a Field to Go");
        PixelBox box = InkBox();
        width[size] = box.Right - box.Left;
    }
    // The tolerances allow for rounding at both ends of the text. An error of one pixel at size 1
    // is multiplied by 5 in the next check, hence the wider limit there.
    EXPECT_NEAR(width[2], 2 * width[1], 3);
    EXPECT_NEAR(width[5], 5 * width[1], 6);
}

TEST_F(GraphicsTest, CharactersOutsideTheFontAreSpaces) {
    SetTextStyle(TriplexFont, HorizDir, 2);
    OutTextXY(10, 10, "A B");
    PixelSet spaced = PixelsOf(White);
    // The literals are split because a hex escape takes in all the hex digits that follow, and B
    // is one. Where char is signed, \x80 and \xff are negative, so the font lookup must not use
    // them directly as an index.
    for (const char* text : {"A\x01"
                             "B",
                             "A\x80"
                             "B",
                             "A\xff"
                             "B"}) {
        ClearDevice();
        OutTextXY(10, 10, text);
        EXPECT_EQ(PixelsOf(White), spaced);
    }
}

// --- The contract with the backend ------------------------------------------

// A backend that records what the graphics tell it and can refuse the display.
class ProbeBackend : public Backend, public GameObserver {
  public:
    struct Text {
        int X, Y, Colour, Size;
        // Owns a copy of the characters, so the record stays valid after the drawing call returns.
        std::string Chars;
        bool operator==(const Text&) const = default;
    };
    bool OpenDisplay(char* cause, int causeSize) override {
        // Counted before the outcome is known, so refused attempts are included.
        ++Opened;
        if (DisplayWorks) return true;
        // Cut to the room given and closed with a zero. This text must come back as the second
        // line of the error message when a start has failed.
        std::snprintf(cause, static_cast<size_t>(causeSize), "cannot open display :99");
        return false;
    }
    void Present() override {}
    PlayerInput NextInput() override { return PlayerInput::Key(27); }
    void StartTone(int) override {}
    void StopTone() override {}
    void Wait(int) override {}
    // Must not return, so it leaves by an exception. That carries the exit code up to
    // ExpectEndWithCodeOne and lets the test go on.
    [[noreturn]] void EndProgram(int code) override { throw ProgramEnded{code}; }
    void TextDrawn(int x, int y, int colour, int size, const char* text) override {
        Texts.push_back({x, y, colour, size, text});
    }

    bool DisplayWorks = true;
    int Opened = 0;
    std::vector<Text> Texts;
};

class GraphicsBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGraphics();
        // The same object serves as backend and as observer, so it receives both the display calls
        // and TextDrawn. Graphics are not started here, because some tests need them unstarted or
        // failing.
        UseBackend(&backend, &backend);
    }
    void TearDown() override {
        // The backend is a member and dies with the fixture, so it is unhooked before that
        // happens.
        UseBackend(nullptr);
        ResetGraphics();
    }
    void Start() {
        int driver = Detect, mode = 0;
        InitGraph(&driver, &mode, "");
    }
    // Runs an operation that must end the program; returns what it wrote to stderr.
    std::string ExpectEndWithCodeOne(const std::function<void()>& operation) {
        ::testing::internal::CaptureStderr();
        // Stays -1 if the operation returns normally, which then fails the comparison with 1.
        int code = -1;
        try {
            operation();
        } catch (const ProgramEnded& end) {
            code = end.Code;
        }
        std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        return written;
    }

    ProbeBackend backend;
};

// One call for each operation that needs started graphics, including those that merely change a
// setting. The two tests below run through this table, so a new operation is covered by adding it
// here.
const std::pair<const char*, std::function<void()>> EveryOperation[] = {
    {"SetBkColor", [] { SetBkColor(7); }},
    {"ClearDevice", [] { ClearDevice(); }},
    {"SetColor", [] { SetColor(1); }},
    {"SetFillStyle", [] { SetFillStyle(SolidFill, 3); }},
    {"SetTextStyle", [] { SetTextStyle(TriplexFont, HorizDir, 2); }},
    {"Bar", [] { Bar(0, 0, 10, 10); }},
    {"Rectangle", [] { Rectangle(0, 0, 10, 10); }},
    {"Line", [] { Line(0, 0, 10, 10); }},
    {"Circle", [] { Circle(20, 20, 5); }},
    {"Ellipse", [] { Ellipse(20, 20, 0, 360, 5, 3); }},
    {"FloodFill", [] { FloodFill(1, 1, 15); }},
    {"OutTextXY", [] { OutTextXY(1, 1, "A"); }},
    {"GetPixel", [] { (void)GetPixel(1, 1); }}};

TEST_F(GraphicsBackendTest, EveryOperationWithoutInitGraphEndsTheProgram) {
    for (const auto& [name, operation] : EveryOperation) {
        // Gives each operation an unstarted state of its own, so the message cannot depend on the
        // operation before it.
        ResetGraphics();
        std::string written = ExpectEndWithCodeOne(operation);
        EXPECT_EQ(written,
                  "BGI Error: Graphics not initialized (use InitGraph)\nInitGraph was not called\n")
            << name;
    }
    // OutTextXY must end the program before it tells the observer anything.
    EXPECT_TRUE(backend.Texts.empty());
    EXPECT_EQ(CountOf(0), ScreenPixels);
}

TEST_F(GraphicsBackendTest, AFailedStartIsReportedByTheFirstOperationWithItsCause) {
    // Must be set before Start, since the display is opened during that call.
    backend.DisplayWorks = false;
    ::testing::internal::CaptureStderr();
    Start();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "InitGraph itself says nothing";
    EXPECT_FALSE(Graphics().Initialised);
    // Nothing is reset between the rounds, unlike in the test above. The stored cause must survive
    // being reported and appear in full for the next operation.
    for (const auto& [name, operation] : EveryOperation) {
        std::string written = ExpectEndWithCodeOne(operation);
        EXPECT_EQ(written,
                  "BGI Error: Graphics not initialized (use InitGraph)\ncannot open display :99\n")
            << name;
    }
}

TEST_F(GraphicsBackendTest, TheDisplayIsOpenedOnce) {
    Start();
    // A second start sets the graphics up again but has to keep the display that is already open.
    Start();
    EXPECT_EQ(backend.Opened, 1);
    EXPECT_TRUE(Graphics().Initialised);
}

TEST_F(GraphicsBackendTest, EveryTextIsToldToTheBackendWithItsColourAndSize) {
    Start();
    SetTextStyle(TriplexFont, HorizDir, 2);
    SetColor(Yellow);
    OutTextXY(405, 173, "Choose a Field to Go");
    SetColor(0);
    OutTextXY(405, 173, "Choose a Field to Go");
    SetTextStyle(TriplexFont, HorizDir, 1);
    SetColor(LightRed);
    // Empty text and text wholly off the screen are reported as well, with the coordinates as
    // passed and not clipped. The erasing call above is reported with colour 0.
    OutTextXY(545, 323, "");
    OutTextXY(-50, 900, "off screen");
    const std::vector<ProbeBackend::Text> expected = {{405, 173, Yellow, 2, "Choose a Field to Go"},
                                                      {405, 173, 0, 2, "Choose a Field to Go"},
                                                      {545, 323, LightRed, 1, ""},
                                                      {-50, 900, LightRed, 1, "off screen"}};
    // Compares the whole list, so order, number and content of the reports must all match.
    EXPECT_EQ(backend.Texts, expected);
}

}  // namespace
