#include "backends/sdl/border_notice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/layout.h"

namespace {

const char King[] = "your king has been taken (F2: new game)";
const char Saved[] = "saved /home/someone/Pictures/torvel-20261225-221500.png";

// Letters: the text without its spaces, which wrapping drops or keeps.
std::string Letters(const std::string& text) {
    std::string letters;
    for (char c : text) {
        if (c != ' ') letters += c;
    }
    return letters;
}

std::string Letters(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += Letters(line);
    return text;
}

// Where a notice goes: beside the picture where the band is wide enough,
// else under it; never over it; nowhere when there is no border.
TEST(BorderNotice, PlacedInTheBorder) {
    struct Case {
        const char* Name;
        int Width, Height;
        Picture P;
        const char* Text;
        bool Right, Below;  // where it must be, if anywhere
    };
    const Case cases[] = {
        {"1366 x 768 fullscreen", 1366, 768, {1024, 768, 171, 0}, King, true, false},
        {"1920 x 1080 fullscreen", 1920, 1080, {1440, 1080, 240, 0}, "Illegal Move", true, false},
        {"3840 x 2160 fullscreen", 3840, 2160, {2880, 2160, 480, 0}, Saved, true, false},
        {"1280 x 1024: bands above and below", 1280, 1024, {1280, 960, 0, 32}, King, false, true},
        {"a window wider than tall", 1700, 980, {1280, 960, 210, 10}, Saved, true, false},
        {"a window with a thin border", 1501, 1103, {1468, 1101, 16, 1}, King, false, false},
        {"no border at all", 1280, 960, {1280, 960, 0, 0}, King, false, false},
    };
    for (const Case& c : cases) {
        const NoticeLayout l = LayOutNotice(c.Text, c.P, c.Width, c.Height, MessageRowY);
        if (!c.Right && !c.Below) {
            EXPECT_TRUE(l.Lines.empty()) << c.Name;
            continue;
        }
        ASSERT_FALSE(l.Lines.empty()) << c.Name;
        EXPECT_EQ(Letters(l.Lines), Letters(c.Text)) << c.Name << ": the whole text, wrapped";
        EXPECT_GE(l.Left, 0) << c.Name;
        EXPECT_GE(l.Top, 0) << c.Name;
        EXPECT_LE(l.Left + l.Width, c.Width) << c.Name;
        EXPECT_LE(l.Top + l.Height, c.Height) << c.Name;
        if (c.Right) {
            EXPECT_GE(l.Left, c.P.Left + c.P.Width) << c.Name;
            // The game's message line, 173 screen pixels down, or above it.
            EXPECT_LE(l.Top, c.P.Top + 173 * c.P.Width / 640 + 1) << c.Name;
        } else {
            EXPECT_GE(l.Top, c.P.Top + c.P.Height) << c.Name;
            EXPECT_LE(std::abs(l.Left - (c.Width - l.Left - l.Width)), 1) << c.Name << ": centred";
        }
        // As large as the panel's texts where there is room (0.55 screen
        // pixels a unit), and never unreadably small.
        EXPECT_LE(l.Units, 0.55 * c.P.Width / 640 + 1e-9) << c.Name;
        EXPECT_GE(l.Units, 0.5) << c.Name;
    }
}

TEST(BorderNotice, LongWordsBrokenAndTooMuchCut) {
    // A path wider than the band goes over several lines, broken before its
    // slashes where they fit.
    const Picture p{1024, 768, 171, 0};
    const NoticeLayout l = LayOutNotice(Saved, p, 1366, 768, MessageRowY);
    ASSERT_GE(l.Lines.size(), 3u);
    EXPECT_EQ(Letters(l.Lines), Letters(Saved));
    EXPECT_EQ(l.Lines[0], "saved");
    EXPECT_EQ(l.Lines[1], "/home");
    // Far too much for a band 32 pixels high: one line, ending in "...".
    const std::string lots(400, 'x');
    const NoticeLayout cut = LayOutNotice("a " + lots, {1280, 960, 0, 32}, 1280, 1024, MessageRowY);
    ASSERT_EQ(cut.Lines.size(), 1u);
    EXPECT_EQ(cut.Lines[0].substr(cut.Lines[0].size() - 3), "...");
    EXPECT_LE(cut.Left + cut.Width, 1280);
    EXPECT_TRUE(LayOutNotice("", p, 1366, 768, MessageRowY).Lines.empty());
}

// Drawn, the notice lights pixels of the border only, in shades of its ink.
TEST(BorderNotice, DrawnBesideThePictureOnly) {
    const int width = 1366, height = 768;
    const Picture p{1024, 768, 171, 0};
    const uint32_t picture = 0x00ABCDEF, black = 0, ink = 0x00FFFFFF;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, black);
    for (int y = 0; y < height; ++y) {
        for (int x = p.Left; x < p.Left + p.Width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = picture;
    }
    BorderNotice notice;
    notice.SetMessageRow(MessageRowY);
    const NoticeLayout& l =
        notice.Draw(King, p, ink, black, pixels.data(), width * 4, width, height);
    ASSERT_FALSE(l.Lines.empty());
    int lit = 0, full = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixels[static_cast<size_t>(y) * width + x];
            if (x >= p.Left && x < p.Left + p.Width) {
                ASSERT_EQ(c, picture) << x << ", " << y;
                continue;
            }
            if (c == black) continue;
            ++lit;
            full += c == ink;
            // A grey: the three channels alike.
            ASSERT_EQ(c & 255, c >> 8 & 255) << x << ", " << y;
            ASSERT_EQ(c & 255, c >> 16 & 255) << x << ", " << y;
            ASSERT_TRUE(x >= l.Left && x < l.Left + l.Width && y >= l.Top && y < l.Top + l.Height);
        }
    }
    // Strokes of solid ink, their edges smoothed.
    EXPECT_GT(full, 500);
    EXPECT_GT(lit, full);
}

}  // namespace
