// The stroked font: its data, and the fit of the game's own texts in the
// places the screen layout gives them, measured by their pixel boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/pixel_probe.h"
#include "platform/raster.h"
#include "platform/stroked_font.h"
#include "support/headless_fixture.h"

namespace {

TEST(StrokedFontData, EveryGlyphStaysInsideItsCellAndItsAdvance) {
    for (int code = 32; code <= 127; ++code) {
        const StrokedGlyph& glyph = TriplexGlyphs[code - 32];
        SCOPED_TRACE("character " + std::to_string(code));
        EXPECT_GT(glyph.Right, glyph.Left);
        for (int i = 0; i < glyph.Count; ++i) {
            const StrokePoint& p = TriplexPoints[glyph.First + i];
            if (p.X == PenUp) continue;
            EXPECT_GE(p.X, glyph.Left);
            EXPECT_LE(p.X, glyph.Right);
            EXPECT_GE(p.Y, -16);
            EXPECT_LE(p.Y, 16);
        }
    }
    EXPECT_EQ(TriplexGlyphs[0].Count, 0) << "the space has no strokes";
}

TEST(StrokedFontData, CapitalsRunFromMinusTwelveToNine) {
    for (char c = 'A'; c <= 'Z'; ++c) {
        const StrokedGlyph& glyph = TriplexGlyphs[c - 32];
        int top = 99, bottom = -99;
        for (int i = 0; i < glyph.Count; ++i) {
            const StrokePoint& p = TriplexPoints[glyph.First + i];
            if (p.X == PenUp) continue;
            top = std::min(top, static_cast<int>(p.Y));
            bottom = std::max(bottom, static_cast<int>(p.Y));
        }
        EXPECT_EQ(top, -12) << c;
        // Q's tail is the one capital that reaches below the line.
        if (c != 'Q') {
            EXPECT_EQ(bottom, 9) << c;
        }
    }
}

// The face's walk goes along every stroke of each glyph in turn, the pen
// moved by each advance; characters outside 32..127 are spaces.
TEST(StrokedFontFace, WalkFollowsEachGlyphAndAdvance) {
    struct Segment {
        int Ax, Ay, Bx, By;
        bool operator==(const Segment&) const = default;
    };
    auto walk = [](const char* text) {
        std::vector<Segment> segments;
        TriplexFace::WalkStrokes(text, [&](int ax, int ay, int bx, int by) {
            segments.push_back({ax, ay, bx, by});
        });
        return segments;
    };
    const std::vector<Segment> a = walk("A"), h = walk("H"), ah = walk("AH");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(h.empty());
    const int advanceA = TriplexFace::Advance("A");
    EXPECT_EQ(advanceA, TriplexGlyphs['A' - 32].Right - TriplexGlyphs['A' - 32].Left);
    EXPECT_EQ(TriplexFace::Advance("AH"), advanceA + TriplexFace::Advance("H"));
    std::vector<Segment> shifted = a;
    for (Segment s : h) shifted.push_back({s.Ax + advanceA, s.Ay, s.Bx + advanceA, s.By});
    EXPECT_EQ(ah, shifted);
    for (const Segment& s : ah) {
        for (int y : {s.Ay, s.By}) {
            EXPECT_GE(y, 0);
            EXPECT_LE(y, TriplexFace::CellHeight);
        }
        for (int x : {s.Ax, s.Bx}) {
            EXPECT_GE(x, 0);
            EXPECT_LE(x, TriplexFace::Advance("AH"));
        }
    }
    // Outside 32..127: a space, with its advance and no strokes.
    EXPECT_EQ(&TriplexFace::GlyphFor('\x80'), &TriplexFace::GlyphFor(' '));
    EXPECT_EQ(&TriplexFace::GlyphFor('\n'), &TriplexFace::GlyphFor(' '));
    EXPECT_EQ(walk("A\xc3\xa9H").size(), ah.size());
    EXPECT_EQ(TriplexFace::Advance("A\x80"), advanceA + TriplexFace::Advance(" "));
}

class TextFitTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartGraphics();
    }
    // Draws a text alone on the screen and returns its pixel box.
    PixelBox Measure(const char* text, int x, int y, int size) {
        ClearDevice();
        SetTextStyle(TriplexFont, HorizDir, size);
        SetColor(White);
        OutTextXY(x, y, text);
        return InkBox();
    }
};

// Texts that must end left of a given x: prompts and messages in the message
// row, labels before their figures, figures and move texts inside their boxes.
TEST_F(TextFitTest, TextsEndBeforeWhatFollowsThem) {
    struct Case {
        const char* Text;
        int X, Y, Size, EndsLeftOf;
    } cases[] = {
        {"Choose a Field to Go", 405, 173, 2, 618},
        {"Choose a Piece", 435, 173, 2, 618},
        {"My Move...Thinking", 410, 173, 2, 618},
        {"Cant Take your Own", 405, 173, 2, 618},
        {"Illegal Move", 405, 173, 2, 618},
        {"Exp. Value:", 405, 294, 2, 520},
        {"Value:", 405, 267, 2, 520},
        {"Perfect Move:", 405, 321, 2, 540},
        {"-125.00", 520, 294, 2, 617},
        {"-125.00", 520, 267, 2, 617},
        {"12.HG8:F6", 480, 207, 2, 618},
        {"12.QD8:D1", 480, 238, 2, 618},
        {"     COMMENTS:", 405, 144, 2, 619},
        {"12.    ...    ...", 415, 415, 2, 618},
        {"HG8:F6", 520, 375, 2, 618},
    };
    for (auto [text, x, y, size, endsLeftOf] : cases) {
        PixelBox box = Measure(text, x, y, size);
        ASSERT_FALSE(box.Empty()) << text;
        EXPECT_LT(box.Right, endsLeftOf) << text;
        EXPECT_GE(box.Left, x) << text;
    }
}

// A text drawn at the y of a box's top outline leaves the outline's row alone
// and stays above the box's bottom outline.
TEST_F(TextFitTest, LabelsDrawnOnATopOutlineLeaveTheOutlineIntact) {
    struct Case {
        const char* Text;
        int X, Y, BottomOutline;
    } cases[] = {{"Value:", 405, 267, 292},
                 {"Exp. Value:", 405, 294, 319},
                 {"Perfect Move:", 405, 321, 346},
                 {"-125.00", 520, 294, 319},
                 {"-125.00", 520, 267, 292}};
    for (auto [text, x, y, bottomOutline] : cases) {
        ClearDevice();
        SetColor(Brown);
        Rectangle(402, y, 618, bottomOutline);
        SetTextStyle(TriplexFont, HorizDir, 2);
        SetColor(LightRed);
        OutTextXY(x, y, text);
        for (int px = 402; px <= 618; ++px) {
            EXPECT_EQ(Pixel(px, y), Brown) << text << " touches the top outline at x " << px;
            EXPECT_EQ(Pixel(px, bottomOutline), Brown)
                << text << " touches the bottom outline at x " << px;
        }
        PixelSet ink = PixelsOf(LightRed);
        ASSERT_FALSE(ink.empty()) << text;
        for (auto [px, py] : ink)
            EXPECT_TRUE(py > y && py < bottomOutline) << text << " at " << px << "," << py;
    }
}

// Texts that must stay inside a box, its outline excluded.
TEST_F(TextFitTest, TextsStayInsideTheirBoxes) {
    struct Case {
        const char* Text;
        int X, Y, Size, Left, Top, Right, Bottom;
    } cases[] = {
        {"TORVEL 1.0", 155, 35, 5, 100, 20, 500, 100},  // the banner
        {"TORVEL 1.0", 154, 34, 5, 100, 20, 500, 100},
        {"HG8:F6", 545, 323, 1, 540, 322, 616, 345},  // the perfect move
        {" E7-E5", 545, 323, 1, 540, 322, 616, 345},
        {"12.HG8:F6", 480, 207, 2, 402, 205, 618, 265},  // the last moves box
        {"12.QD8:D1", 480, 238, 2, 402, 205, 618, 265},
        {"Choose a Field to Go", 405, 173, 2, 402, 172, 618, 203},  // the message row
        {"My Move...Thinking", 410, 173, 2, 402, 172, 618, 203},
        {"Movement:", 405, 350, 2, 402, 348, 618, 448},
        {"3.", 415, 415, 2, 402, 348, 618, 448},
    };
    for (auto [text, x, y, size, left, top, right, bottom] : cases) {
        PixelBox box = Measure(text, x, y, size);
        ASSERT_FALSE(box.Empty()) << text;
        EXPECT_GT(box.Left, left) << text;
        EXPECT_GT(box.Top, top) << text;
        EXPECT_LT(box.Right, right) << text;
        EXPECT_LT(box.Bottom, bottom) << text;
    }
}

// OutTextXY draws a text it drew lately from the pixels it kept of it: the
// screen must be the one its strokes give, with the text anywhere, partly off
// the screen, at every size, kept or not (too long, too large, or pushed out
// by newer texts), and the same lines told to the backend.
TEST_F(TextFitTest, KeptTextsGiveThePixelsOfTheirStrokes) {
    std::vector<std::string> texts = {"",
                                      "Choose a Piece",
                                      "My Move...Thinking",
                                      "-125.00",
                                      "12.    ...    ...",
                                      " E7-E5",
                                      "HG8:F6",
                                      "0123456789 !\"#$%&'()*+,-./:;<=>?@",
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdef",
                                      "ghijklmnopqrstuvwxyz{|}~\x7f\x01\xff"};
    for (int i = 0; i < 40; ++i) texts.push_back(std::to_string(i * 37) + ".    ...");
    const int places[][2] = {{415, 375}, {0, 0}, {-31, 5}, {600, 470}, {300, -9}, {633, 200}};
    const int sizes[] = {2, 1, 3, 2, 5, 10};
    static GraphicsState byStrokes;
    std::vector<std::string> strokeLines;
    for (int round = 0; round < 3; ++round) {
        for (size_t t = 0; t < texts.size(); ++t) {
            const auto& place = places[(t + round) % 6];
            const int size = sizes[(t / 6 + round) % 6];
            const char* text = texts[t].c_str();
            SetTextStyle(TriplexFont, HorizDir, size);
            SetColor(static_cast<int>((t + round) % 16));
            // The stroke-drawn screen, then the same screen drawn by OutTextXY.
            const GraphicsState before = Graphics();
            log.Lines.clear();
            OutTextXYByStrokes(place[0], place[1], text);
            byStrokes = Graphics();
            strokeLines = log.Lines;
            std::memcpy(MutableGraphics().Pixels, before.Pixels, sizeof before.Pixels);
            log.Lines.clear();
            OutTextXY(place[0], place[1], text);
            ASSERT_EQ(std::memcmp(Graphics().Pixels, byStrokes.Pixels, sizeof byStrokes.Pixels), 0)
                << "\"" << texts[t] << "\" size " << size << " at " << place[0] << "," << place[1]
                << ", round " << round;
            EXPECT_EQ(log.Lines, strokeLines);
        }
    }
}

}  // namespace
