#include "backends/sdl/screen_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace {

// The 16 colours as pixels of four channels, each channel telling the value
// apart (the top byte as the unused one of an X11 surface).
uint32_t ColourOf(int v) {
    return 0xFF000000u | static_cast<uint32_t>(v * 17) << 16 |
           static_cast<uint32_t>(255 - v * 13) << 8 | static_cast<uint32_t>((v * 91) & 255);
}

int Channel(uint32_t pixel, int c) {
    return static_cast<int>(pixel >> (8 * c) & 255);
}

struct Surface {
    int Width, Height;
    std::vector<uint32_t> Pixels;
    static constexpr uint32_t Untouched = 0x12345678;
    Surface(int w, int h)
        : Width(w), Height(h), Pixels(static_cast<size_t>(w) * static_cast<size_t>(h), Untouched) {}
    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

struct Scene {
    uint8_t Screen[ScreenHeight][ScreenWidth];
    uint32_t Colours[16];
    Scene() {
        for (int v = 0; v < 16; ++v) Colours[v] = ColourOf(v);
    }
    // Random colours in runs of 1 to 4 pixels, as thin lines and wider areas.
    void Random(unsigned seed) {
        std::mt19937 random(seed);
        for (auto& row : Screen) {
            for (int x = 0; x < ScreenWidth;) {
                const auto v = static_cast<uint8_t>(random() % 16);
                for (int n = 1 + static_cast<int>(random() % 4); n > 0 && x < ScreenWidth; --n)
                    row[x++] = v;
            }
        }
        // Some rows repeat the one above, so that rows too have runs.
        for (int y = 1; y < ScreenHeight; ++y) {
            if (random() % 2 == 0) std::copy(Screen[y - 1], Screen[y - 1] + ScreenWidth, Screen[y]);
        }
    }
    Surface Draw(const Picture& p, int width, int height) const {
        Surface s(width, height);
        ScreenScaler scaler;
        scaler.Draw(Screen, Colours, p, s.Pixels.data(), width * 4, width, height);
        return s;
    }
};

TEST(ScreenScaler, MixBlendsEachChannel) {
    const uint32_t a = 0x10FF00AA, b = 0xF000FF55;
    EXPECT_EQ(ScreenScaler::Mix(a, b, 0), a);
    EXPECT_EQ(ScreenScaler::Mix(a, b, 256), b);
    EXPECT_EQ(ScreenScaler::Mix(a, a, 77), a);
    EXPECT_EQ(ScreenScaler::Mix(a, b, 128), 0x807F7F7Fu);
}

// A whole multiple: every screen pixel an exact n x n block, in place;
// nothing drawn outside the picture.
TEST(ScreenScaler, WholeMultiplesAreExactBlocks) {
    Scene scene;
    scene.Random(1);
    for (int n = 1; n <= 3; ++n) {
        const Picture p{ScreenWidth * n, ScreenHeight * n, 7, 5};
        const Surface s = scene.Draw(p, p.Width + 20, p.Height + 9);
        for (int y = 0; y < s.Height; ++y) {
            for (int x = 0; x < s.Width; ++x) {
                const bool inside =
                    x >= p.Left && x < p.Left + p.Width && y >= p.Top && y < p.Top + p.Height;
                const uint32_t want =
                    inside ? scene.Colours[scene.Screen[(y - p.Top) / n][(x - p.Left) / n]]
                           : Surface::Untouched;
                ASSERT_EQ(s.At(x, y), want) << n << "x at " << x << ", " << y;
            }
        }
    }
}

// The picture sizes scaled by a fraction: a pixel of the picture shows the
// colour of the screen pixel that holds its middle, except within one pixel
// of a screen pixel of another colour, where it may be a blend of the
// colours met there (each channel between theirs); nothing outside the
// picture is drawn.
TEST(ScreenScaler, SharpScalingBlendsOnlyAtColourEdges) {
    const Picture pictures[] = {
        {1024, 768, 171, 0},   // 1366 x 768: 1.6x
        {1440, 1080, 240, 0},  // 1920 x 1080: 2.25x
        {1468, 1101, 16, 1},   // an odd window
        {1348, 1011, 0, 0},    // just past where 2x is used instead
        {2880, 2160, 480, 0},  // 3840 x 2160: 4.5x
    };
    Scene scene;
    scene.Random(2);
    for (const Picture& p : pictures) {
        const std::string name = std::to_string(p.Width) + " x " + std::to_string(p.Height);
        const int width = p.Width + 2 * p.Left, height = p.Height + 2 * p.Top;
        const Surface s = scene.Draw(p, width, height);
        const double f = static_cast<double>(p.Width) / ScreenWidth;
        // The screen pixel along an axis under a point of the picture.
        auto screenAt = [&](double at, int size) {
            return std::clamp(static_cast<int>(at / f), 0, size - 1);
        };
        int blended = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside =
                    x >= p.Left && x < p.Left + p.Width && y >= p.Top && y < p.Top + p.Height;
                if (!inside) {
                    ASSERT_EQ(s.At(x, y), Surface::Untouched) << name << " at " << x << ", " << y;
                    continue;
                }
                const double px = x - p.Left + 0.5, py = y - p.Top + 0.5;
                const uint32_t own = scene.Colours[scene.Screen[screenAt(py, ScreenHeight)]
                                                               [screenAt(px, ScreenWidth)]];
                if (s.At(x, y) == own) continue;
                // Not its own colour: the screen pixels within one pixel.
                int low[4] = {255, 255, 255, 255}, high[4] = {0, 0, 0, 0};
                bool edge = false;
                for (int sy = screenAt(py - 1, ScreenHeight); sy <= screenAt(py + 1, ScreenHeight);
                     ++sy) {
                    for (int sx = screenAt(px - 1, ScreenWidth);
                         sx <= screenAt(px + 1, ScreenWidth); ++sx) {
                        const uint32_t c = scene.Colours[scene.Screen[sy][sx]];
                        edge = edge || c != own;
                        for (int k = 0; k < 4; ++k) {
                            low[k] = std::min(low[k], Channel(c, k));
                            high[k] = std::max(high[k], Channel(c, k));
                        }
                    }
                }
                ASSERT_TRUE(edge) << name << ": a blend at " << x << ", " << y
                                  << " away from any edge";
                for (int k = 0; k < 4; ++k) {
                    ASSERT_GE(Channel(s.At(x, y), k), low[k]) << name << " at " << x << ", " << y;
                    ASSERT_LE(Channel(s.At(x, y), k), high[k]) << name << " at " << x << ", " << y;
                }
                ++blended;
            }
        }
        // Some blending there is, at a fraction: the edges are smoothed.
        EXPECT_GT(blended, 0) << name;
    }
}

// No row or column is lost: in stripes one screen pixel wide, every stripe
// is shown somewhere by a pixel that is at least half its colour.
TEST(ScreenScaler, EveryRowAndColumnIsShown) {
    const Picture pictures[] = {{680, 510, 0, 0},
                                {1024, 768, 0, 0},
                                {1276, 957, 0, 0},
                                {1440, 1080, 0, 0},
                                {2880, 2160, 0, 0}};
    for (bool across : {true, false}) {
        Scene scene;
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) scene.Screen[y][x] = ((across ? x : y) % 2) * 15;
        }
        for (const Picture& p : pictures) {
            const Surface s = scene.Draw(p, p.Width, p.Height);
            const int size = across ? ScreenWidth : ScreenHeight;
            const int shown = across ? p.Width : p.Height;
            std::vector<bool> seen(static_cast<size_t>(size), false);
            for (int i = 0; i < shown; ++i) {
                const uint32_t c = across ? s.At(i, p.Height / 2) : s.At(p.Width / 2, i);
                // The stripe under it and its neighbours: white (15) or black (0)
                // decides by the first channel, 255 against 0.
                const int first = Channel(c, 2);
                const int at = static_cast<int>(static_cast<long long>(i) * size / shown);
                for (int j = std::max(0, at - 1); j <= std::min(size - 1, at + 1); ++j) {
                    const bool white = j % 2 == 1;
                    if ((white && first >= 128) || (!white && first <= 127)) {
                        // Counted only where the blend leans its way and j is near.
                        if (std::abs((i + 0.5) * size / shown - (j + 0.5)) < 1)
                            seen[static_cast<size_t>(j)] = true;
                    }
                }
            }
            for (int j = 0; j < size; ++j) {
                ASSERT_TRUE(seen[static_cast<size_t>(j)])
                    << (across ? "column " : "row ") << j << " lost at " << shown;
            }
        }
    }
}

// A click finds the screen pixel shown where it lands: wherever a pixel of
// the picture is one screen pixel's colour unblended, ScreenPixelAt names
// that pixel (told apart here by its column, or row, modulo 16).
TEST(ScreenScaler, ClicksFindThePixelShown) {
    const struct {
        int Width, Height;
    } windows[] = {{1366, 768}, {1920, 1080}, {1501, 1103}, {3840, 2160}, {1920, 1200}};
    for (bool across : {true, false}) {
        Scene scene;
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) scene.Screen[y][x] = (across ? x : y) % 16;
        }
        for (const auto& w : windows) {
            const Picture p = PlacePicture(w.Width, w.Height, Scaling::Fit);
            const Surface s = scene.Draw(p, w.Width, w.Height);
            const int along = across ? w.Width : w.Height;
            int pure = 0;
            for (int i = 0; i < along; ++i) {
                const int x = across ? i : w.Width / 2, y = across ? w.Height / 2 : i;
                int sx = -1, sy = -1;
                const bool shown =
                    ScreenPixelAt(x, y, w.Width, w.Height, w.Width, w.Height, Scaling::Fit, sx, sy);
                const uint32_t c = s.At(x, y);
                if (!shown) {
                    ASSERT_EQ(c, Surface::Untouched) << w.Width << " x " << w.Height << " at " << i;
                    continue;
                }
                const int value = static_cast<int>(std::find(scene.Colours, scene.Colours + 16, c) -
                                                   scene.Colours);
                if (value == 16) continue;  // a blend at an edge: either side will do
                ++pure;
                ASSERT_EQ((across ? sx : sy) % 16, value) << w.Width << " x " << w.Height << " at "
                                                          << i << (across ? " across" : " down");
            }
            // Checked at a third of the picture's pixels at least.
            EXPECT_GT(3 * pure, across ? p.Width : p.Height) << w.Width << " x " << w.Height;
        }
    }
}

// Drawing only the part of the screen that changed leaves the surface as
// drawing it all again would, at whole multiples and fractions, with the
// picture inside the surface or cut by it, for changes anywhere: the
// blends at the part's edges come out as a whole drawing makes them, and
// what is drawn is the least that holds them.
TEST(ScreenScaler, PartDrawnAsTheWhole) {
    const struct {
        Picture P;
        int Width, Height;
    } places[] = {
        {{640, 480, 0, 0}, 640, 480},
        {{1280, 960, 40, 20}, 1360, 1000},
        {{960, 720, 0, 0}, 960, 720},       // 1.5x
        {{1468, 1101, 16, 1}, 1500, 1103},  // an odd window
        {{2880, 2160, 480, 0}, 3840, 2160},
        {{1280, 960, -320, -240}, 640, 480},  // whole multiples, cut by a small window
    };
    const Area parts[] = {
        {0, 0, 1, 1},         {639, 479, 640, 480}, {70, 290, 110, 330},  // a square
        {405, 173, 640, 190},                                             // the message row
        {0, 100, 640, 101},   {333, 0, 334, 480},   {5, 7, 6, 479},
    };
    Scene before, after;
    before.Random(3);
    after.Random(4);
    for (const auto& place : places) {
        for (const Area& part : parts) {
            Scene changed = before;
            for (int y = part.Top; y < part.Bottom; ++y) {
                for (int x = part.Left; x < part.Right; ++x)
                    changed.Screen[y][x] = after.Screen[y][x];
            }
            Surface s = before.Draw(place.P, place.Width, place.Height);
            ScreenScaler scaler;
            const Area drawn =
                scaler.Draw(changed.Screen, changed.Colours, place.P, s.Pixels.data(),
                            place.Width * 4, place.Width, place.Height, part);
            const Surface whole = changed.Draw(place.P, place.Width, place.Height);
            const std::string name = std::to_string(place.P.Width) + " x " +
                                     std::to_string(place.P.Height) + ", part at " +
                                     std::to_string(part.Left) + ", " + std::to_string(part.Top);
            const Surface old = before.Draw(place.P, place.Width, place.Height);
            for (int y = 0; y < place.Height; ++y) {
                for (int x = 0; x < place.Width; ++x) {
                    ASSERT_EQ(s.At(x, y), whole.At(x, y)) << name << " at " << x << ", " << y;
                    const bool inDrawn =
                        x >= drawn.Left && x < drawn.Right && y >= drawn.Top && y < drawn.Bottom;
                    if (!inDrawn) {
                        ASSERT_EQ(s.At(x, y), old.At(x, y))
                            << name << ": drawn outside " << x << ", " << y;
                    }
                }
            }
            // No more than the part's pixels and a pixel's blend each side.
            const double f = static_cast<double>(place.P.Width) / ScreenWidth;
            EXPECT_LE(drawn.Right - drawn.Left, (part.Right - part.Left) * f + 3) << name;
            EXPECT_LE(drawn.Bottom - drawn.Top, (part.Bottom - part.Top) * f + 3) << name;
        }
    }
    // Nothing to draw: nothing drawn.
    ScreenScaler scaler;
    Surface s(640, 480);
    EXPECT_TRUE(scaler
                    .Draw(before.Screen, before.Colours, {640, 480, 0, 0}, s.Pixels.data(), 640 * 4,
                          640, 480, Area{})
                    .Empty());
    EXPECT_EQ(s.At(0, 0), Surface::Untouched);
}

}  // namespace
