#include "screen/layout.h"

#include "support/headless_fixture.h"
#include "support/square_geometry.h"

namespace {

class LayoutTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen();
    }
    struct Point {
        int X, Y, Colour;
    };
    void ExpectPixels(std::initializer_list<Point> points) {
        for (const Point& p : points)
            EXPECT_EQ(Pixel(p.X, p.Y), p.Colour) << "at (" << p.X << ", " << p.Y << ")";
    }
};

TEST_F(LayoutTest, BackgroundAndTitleBanner) {
    EXPECT_EQ(Graphics().BackgroundColour, LightGray);
    // clang-format off
    ExpectPixels({
        {0, 0, 0}, {639, 479, 0}, {99, 19, 0},
        {100, 20, Green}, {500, 100, Green}, {110, 90, Green},   // banner, corners included
        {501, 25, Cyan}, {515, 115, Cyan}, {115, 101, Cyan},     // its shadow
        {501, 24, 0}, {114, 101, 0}, {516, 115, 0}, {515, 116, 0},
    });
    // clang-format on
}

TEST_F(LayoutTest, PanelOutlinesAndFills) {
    // clang-format off
    ExpectPixels({
        // The frame and the row outlines.
        {400, 140, Brown}, {620, 450, Brown}, {400, 300, Brown}, {620, 300, Brown},
        {500, 172, Brown}, {500, 203, Brown}, {402, 190, Brown}, {618, 190, Brown},
        {402, 205, Brown}, {618, 265, Brown}, {402, 267, Brown}, {618, 292, Brown},
        {402, 294, Brown}, {618, 319, Brown}, {402, 321, Brown}, {618, 346, Brown},
        {402, 348, Brown}, {618, 448, Brown},
        // The header strip.
        {401, 141, Cyan}, {619, 141, Cyan}, {401, 171, Cyan}, {619, 171, Cyan}, {610, 160, Cyan},
        // The two columns of the message row.
        {401, 173, LightRed}, {401, 202, LightRed}, {619, 173, LightRed}, {619, 202, LightRed},
        // The gutters around the lower boxes.
        {401, 204, Cyan}, {619, 204, Cyan}, {500, 204, Cyan}, {500, 266, Cyan}, {500, 293, Cyan},
        {500, 320, Cyan}, {500, 347, Cyan}, {500, 449, Cyan}, {401, 449, Cyan}, {619, 449, Cyan},
        {401, 300, Cyan}, {619, 400, Cyan},
        // The insides of the boxes keep the background.
        {610, 190, 0}, {610, 250, 0}, {610, 280, 0}, {610, 310, 0}, {610, 340, 0}, {610, 440, 0},
        // Outside the panel.
        {399, 300, 0}, {621, 300, 0}, {500, 139, 0}, {500, 451, 0},
    });
    // clang-format on
}

TEST_F(LayoutTest, BoardFrameAndSquares) {
    // clang-format off
    ExpectPixels({
        {25, 125, Brown}, {355, 455, Brown}, {25, 300, Brown}, {70, 455, Brown},
        {26, 126, Brown}, {28, 128, Brown}, {29, 129, Brown}, {354, 454, Brown},
        {27, 127, Yellow}, {353, 453, Yellow}, {27, 300, Yellow}, {200, 127, Yellow},
        // The innermost ring is covered by the squares on the left and top only.
        {350, 300, Brown}, {200, 450, Brown}, {30, 300, Yellow}, {200, 130, Yellow},
        {24, 300, 0}, {356, 300, 0},
    });
    // clang-format on
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const int colour = (x + y) % 2 == 0 ? Brown : Yellow;
            const int left = ExpectedSquareLeft(x), top = ExpectedSquareTop(y);
            for (auto [dx, dy] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}, {20, 20}})
                ASSERT_EQ(Pixel(left + dx, top + dy), colour) << "square " << x << "," << y;
        }
    }
}

// The message row's inside is background, so a prompt drawn there and drawn
// again in colour 0 leaves no trace.
TEST_F(LayoutTest, MessageRowTextErasesCompletely) {
    SetColor(Yellow);
    OutTextXY(405, 173, "Choose a Field to Go");
    int drawn = 0;
    for (int y = 173; y <= 202; ++y)
        for (int x = 403; x <= 617; ++x) drawn += Pixel(x, y) != 0;
    EXPECT_GT(drawn, 100);
    SetColor(Black);
    OutTextXY(405, 173, "Choose a Field to Go");
    for (int y = 173; y <= 202; ++y)
        for (int x = 403; x <= 617; ++x)
            ASSERT_EQ(Pixel(x, y), 0) << "at (" << x << ", " << y << ")";
}

// FileAt and RankAt give back the square of every pixel of the board, and 0
// for the pixels around it: the frame, the letters, the panel.
TEST(SquareGeometry, FileAtAndRankAtInvertTheSquares) {
    for (int x = -50; x < 700; ++x) {
        const int file = FileAt(x);
        const int want = x >= 30 && x <= 349 ? (x - 30) / 40 + 1 : 0;
        ASSERT_EQ(file, want) << "x " << x;
        if (file != 0) {
            ASSERT_TRUE(x >= SquareLeft(file) && x < SquareLeft(file) + SquareSize) << x;
        }
    }
    for (int y = -50; y < 520; ++y) {
        const int rank = RankAt(y);
        const int want = y >= 130 && y <= 449 ? 8 - (y - 130) / 40 : 0;
        ASSERT_EQ(rank, want) << "y " << y;
        if (rank != 0) {
            ASSERT_TRUE(y >= SquareTop(rank) && y < SquareTop(rank) + SquareSize) << y;
        }
    }
    // The corners of a1 and h8, and the pixels just outside them.
    const struct {
        int X, Y, File, Rank;
    } cases[] = {
        {30, 449, 1, 1},  {69, 410, 1, 1},  {70, 409, 2, 2},  {29, 449, 0, 1},
        {30, 450, 1, 0},  {349, 130, 8, 8}, {310, 169, 8, 8}, {350, 130, 0, 8},
        {349, 129, 8, 0}, {25, 125, 0, 0},  {500, 300, 0, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileAt(c.X), c.File) << c.X;
        EXPECT_EQ(RankAt(c.Y), c.Rank) << c.Y;
    }
}

}  // namespace
