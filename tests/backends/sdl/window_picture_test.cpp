#include "backends/sdl/window_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/layout.h"

namespace {

// The screen as large as fits, by a whole multiple where one fills 95 % of
// the fit; or by whole multiples only. Always centred, in the screen's shape.
TEST(WindowPicture, PlacedAsLargeAsFits) {
    constexpr Scaling Fit = Scaling::Fit, Whole = Scaling::WholeMultiples;
    const struct {
        int Width, Height;
        Scaling How;
        Picture Want;
    } cases[] = {
        {640, 480, Fit, {640, 480, 0, 0}},          {1280, 960, Fit, {1280, 960, 0, 0}},
        {2560, 1440, Fit, {1920, 1440, 320, 0}},  // 3x is the fit
        {1366, 768, Fit, {1024, 768, 171, 0}},    // 1.6x
        {1920, 1080, Fit, {1440, 1080, 240, 0}},  // 2.25x: 2x would be 89 %
        {1920, 1200, Fit, {1600, 1200, 160, 0}},  // 2.5x
        {3840, 2160, Fit, {2880, 2160, 480, 0}},  // 4.5x
        {800, 600, Fit, {800, 600, 0, 0}},        // 1.25x
        {1501, 1103, Fit, {1468, 1101, 16, 1}},   // an odd window
        {1279, 960, Fit, {1276, 957, 1, 1}},      // just under 2x
        {1300, 975, Fit, {1280, 960, 10, 7}},     // 2x fills 98 % of the fit
        {1344, 1008, Fit, {1280, 960, 32, 24}},   // 2x: 95.2 %
        {1348, 1011, Fit, {1348, 1011, 0, 0}},    // 2x: 94.9 %
        {600, 400, Fit, {640, 480, -20, -40}},    // smaller than the screen: its middle
        {1920, 1200, Whole, {1280, 960, 320, 120}}, {3840, 2160, Whole, {2560, 1920, 640, 120}},
        {1366, 768, Whole, {640, 480, 363, 144}},   {1279, 960, Whole, {640, 480, 319, 240}},
        {2100, 1500, Whole, {1920, 1440, 90, 30}},  {600, 400, Whole, {640, 480, -20, -40}},
    };
    for (const auto& c : cases) {
        const Picture p = PlacePicture(c.Width, c.Height, c.How);
        const std::string name = std::to_string(c.Width) + " x " + std::to_string(c.Height) +
                                 (c.How == Fit ? " fit" : " whole");
        EXPECT_EQ(p.Width, c.Want.Width) << name;
        EXPECT_EQ(p.Height, c.Want.Height) << name;
        EXPECT_EQ(p.Left, c.Want.Left) << name;
        EXPECT_EQ(p.Top, c.Want.Top) << name;
        EXPECT_EQ(p.Width * 3, p.Height * 4) << name;
    }
    EXPECT_EQ((Picture{1280, 960, 0, 0}.Multiple()), 2);
    EXPECT_EQ((Picture{640, 480, -20, -40}.Multiple()), 1);
    EXPECT_EQ((Picture{1440, 1080, 240, 0}.Multiple()), 0);
    EXPECT_EQ((Picture{1280, 1080, 0, 0}.Multiple()), 0);
}

// A point of the window, through the picture's scale and border, to the
// screen pixel and the board's square under it. File or rank 0: off the
// board; -1: the point shows the black border, no pixel at all.
TEST(WindowPicture, ClicksFindTheirPixelAndSquare) {
    struct Case {
        const char* Name;
        int WindowW, WindowH, DrawableW, DrawableH;  // points, pixels
        int X, Y;                                    // the point clicked
        int ScreenX, ScreenY, File, Rank;
        Scaling How = Scaling::WholeMultiples;
    };
    // clang-format off
    const Case cases[] = {
        // 1x, the window just the screen's size.
        {"1x a1 bottom-left", 640, 480, 640, 480, 30, 449, 30, 449, 1, 1},
        {"1x a1 top-right", 640, 480, 640, 480, 69, 410, 69, 410, 1, 1},
        {"1x b2 top-left", 640, 480, 640, 480, 70, 409, 70, 409, 2, 2},
        {"1x e4 centre", 640, 480, 640, 480, 210, 310, 210, 310, 5, 4},
        {"1x h8 top-right", 640, 480, 640, 480, 349, 130, 349, 130, 8, 8},
        {"1x the frame left of a1", 640, 480, 640, 480, 29, 449, 29, 449, 0, 1},
        {"1x under a1", 640, 480, 640, 480, 30, 450, 30, 450, 1, 0},
        {"1x the panel", 640, 480, 640, 480, 500, 300, 500, 300, 0, 4},
        {"1x the screen's last pixel", 640, 480, 640, 480, 639, 479, 639, 479, 0, 0},
        // 1x with a border: 800 x 600 shows the screen from (80, 60).
        {"1x border, its first pixel", 800, 600, 800, 600, 80, 60, 0, 0, 0, 0},
        {"1x border, a1", 800, 600, 800, 600, 110, 509, 30, 449, 1, 1},
        {"1x border, left of the picture", 800, 600, 800, 600, 79, 300, -1, -1, -1, -1},
        {"1x border, right of the picture", 800, 600, 800, 600, 720, 300, -1, -1, -1, -1},
        {"1x border, above the picture", 800, 600, 800, 600, 300, 59, -1, -1, -1, -1},
        {"1x border, below the picture", 800, 600, 800, 600, 300, 540, -1, -1, -1, -1},
        // 2x fullscreen on 1920 x 1200: from (320, 120), each pixel 2 x 2.
        {"2x a1 top-left, first point", 1920, 1200, 1920, 1200, 380, 940, 30, 410, 1, 1},
        {"2x a1 top-left, last point", 1920, 1200, 1920, 1200, 381, 941, 30, 410, 1, 1},
        {"2x left of a1: the frame", 1920, 1200, 1920, 1200, 379, 941, 29, 410, 0, 1},
        {"2x h8 bottom-right", 1920, 1200, 1920, 1200, 1019, 459, 349, 169, 8, 8},
        {"2x right of h8", 1920, 1200, 1920, 1200, 1020, 459, 350, 169, 0, 8},
        {"2x e2 centre", 1920, 1200, 1920, 1200, 740, 900, 210, 390, 5, 2},
        {"2x the border", 1920, 1200, 1920, 1200, 319, 600, -1, -1, -1, -1},
        {"2x the border below", 1920, 1200, 1920, 1200, 800, 1080, -1, -1, -1, -1},
        {"2x the screen's last pixel", 1920, 1200, 1920, 1200, 1599, 1079, 639, 479, 0, 0},
        // 3x in 2100 x 1500: from (90, 30), each pixel 3 x 3.
        {"3x e4 centre", 2100, 1500, 2100, 1500, 721, 961, 210, 310, 5, 4},
        {"3x d5 bottom-right", 2100, 1500, 2100, 1500, 90 + 3 * 189 + 2, 30 + 3 * 289 + 2, 189, 289, 4, 5},
        {"3x e5 top-left", 2100, 1500, 2100, 1500, 90 + 3 * 190, 30 + 3 * 250, 190, 250, 5, 5},
        {"3x g7 centre", 2100, 1500, 2100, 1500, 90 + 3 * 290 + 1, 30 + 3 * 190 + 1, 290, 190, 7, 7},
        {"3x the border", 2100, 1500, 2100, 1500, 89, 700, -1, -1, -1, -1},
        {"3x the border right", 2100, 1500, 2100, 1500, 2010, 700, -1, -1, -1, -1},
        // A high-density display: twice the pixels of the points.
        {"hidpi 1280 x 960 points, 4x", 1280, 960, 2560, 1920, 105, 155, 52, 77, 1, 0},
        {"hidpi c3", 1280, 960, 2560, 1920, 240, 690, 120, 345, 3, 3},
        {"hidpi with a border, first pixel", 960, 600, 1920, 1200, 160, 60, 0, 0, 0, 0},
        {"hidpi with a border, the border", 960, 600, 1920, 1200, 159, 60, -1, -1, -1, -1},
        {"hidpi with a border, f6", 960, 600, 1920, 1200, 160 + 255, 60 + 225, 255, 225, 6, 6},
        // A window smaller than the screen shows its middle.
        {"small window", 600, 400, 600, 400, 0, 0, 20, 40, 0, 0},
        {"small window, a1", 600, 400, 600, 400, 10, 399, 30, 439, 1, 1},
        // Scaled to fit: 1366 x 768 shows the screen 1.6x from (171, 0); a
        // pixel of the drawable shows the screen pixel that holds its middle.
        {"1.6x e4 centre", 1366, 768, 1366, 768, 507, 496, 210, 310, 5, 4, Scaling::Fit},
        {"1.6x a1 6 pixels in from its top-left", 1366, 768, 1366, 768, 171 + 58, 666, 36, 416, 1, 1, Scaling::Fit},
        {"1.6x the last point of a1's frame column", 1366, 768, 1366, 768, 171 + 47, 700, 29, 437, 0, 1, Scaling::Fit},
        {"1.6x the first point of a1", 1366, 768, 1366, 768, 171 + 48, 700, 30, 437, 1, 1, Scaling::Fit},
        {"1.6x the border", 1366, 768, 1366, 768, 170, 300, -1, -1, -1, -1, Scaling::Fit},
        {"1.6x the border right", 1366, 768, 1366, 768, 1195, 300, -1, -1, -1, -1, Scaling::Fit},
        {"1.6x the screen's last pixel", 1366, 768, 1366, 768, 1194, 767, 639, 479, 0, 0, Scaling::Fit},
        {"1.6x whole multiples only: 1x from (363, 144)", 1366, 768, 1366, 768, 363 + 210, 144 + 310, 210, 310, 5, 4},
        // 2.25x at 1920 x 1080 from (240, 0); h8 6 pixels in from its bottom-right.
        {"2.25x h8", 1920, 1080, 1920, 1080, 240 + 772, 367, 343, 163, 8, 8, Scaling::Fit},
        {"2.25x right of h8", 1920, 1080, 1920, 1080, 240 + 350 * 9 / 4 + 1, 367, 350, 163, 0, 8, Scaling::Fit},
        // A high-density display scaled to fit: 2880 x 2160 pixels under
        // 1920 x 1080 points, 4.5x from (480, 0).
        {"hidpi 4.5x e4", 1920, 1080, 3840, 2160, (480 + 945) / 2 + 1, 1397 / 2 + 1, 210, 310, 5, 4, Scaling::Fit},
        // Points outside the window (a drag that left it).
        {"left of the window", 640, 480, 640, 480, -1, 10, -1, -1, -1, -1},
        {"below the window", 640, 480, 640, 480, 10, 480, -1, -1, -1, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        int x = -7, y = -7;
        const bool shown =
            ScreenPixelAt(c.X, c.Y, c.WindowW, c.WindowH, c.DrawableW, c.DrawableH, c.How, x, y);
        if (c.ScreenX < 0) {
            EXPECT_FALSE(shown) << c.Name << ": (" << x << ", " << y << ")";
            continue;
        }
        ASSERT_TRUE(shown) << c.Name;
        EXPECT_EQ(x, c.ScreenX) << c.Name;
        EXPECT_EQ(y, c.ScreenY) << c.Name;
        EXPECT_EQ(FileAt(x), c.File) << c.Name;
        EXPECT_EQ(RankAt(y), c.Rank) << c.Name;
    }
}

// Every point of a 3x picture with a border shows the pixel whose block it
// lies in, and every point of the border shows none.
TEST(WindowPicture, EveryPointOfA3xWindow) {
    const int width = 2000, height = 1500;  // from (40, 30)
    for (int py = 0; py < height; py += 7) {
        for (int px = 0; px < width; ++px) {
            int x = 0, y = 0;
            const bool inside = px >= 40 && px < 40 + 1920 && py >= 30 && py < 30 + 1440;
            ASSERT_EQ(ScreenPixelAt(px, py, width, height, width, height, Scaling::Fit, x, y),
                      inside)
                << px << ", " << py;
            if (!inside) continue;
            ASSERT_EQ(x, (px - 40) / 3);
            ASSERT_EQ(y, (py - 30) / 3);
        }
    }
}

}  // namespace
