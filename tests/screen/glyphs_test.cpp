#include "screen/glyphs.h"

#include <cstring>
#include <vector>

#include "screen/layout.h"
#include "support/headless_fixture.h"
#include "support/square_geometry.h"

namespace {

using Screen = std::vector<uint8_t>;

class GlyphTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen();
        bare = Snapshot();
    }

    static Screen Snapshot() {
        const auto& p = Graphics().Pixels;
        return Screen(&p[0][0], &p[0][0] + sizeof p);
    }
    static int At(const Screen& s, int x, int y) { return s[y * ScreenWidth + x]; }

    // The first pixel where two screens differ, as text, or "" when equal.
    static std::string FirstDifference(const Screen& a, const Screen& b) {
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                if (At(a, x, y) != At(b, x, y))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                           std::to_string(At(a, x, y)) + ", expected " +
                           std::to_string(At(b, x, y));
        return "";
    }

    Screen bare;
};

struct SquareCase {
    int X, Y, Colour;
};
// A brown and a yellow square in the middle, and the four corners, whose
// mirror squares lie on the opposite edge.
const SquareCase Squares[] = {
    {4, 4, Brown}, {5, 4, Yellow}, {1, 1, Brown}, {8, 1, Yellow}, {1, 8, Yellow}, {8, 8, Brown},
};

TEST_F(GlyphTest, EraseRestoresTheBareSquare) {
    for (const SquareCase& sq : Squares) {
        for (int kind = 1; kind <= 6; ++kind) {
            for (int code : {1, 2, 3}) {
                SCOPED_TRACE("square " + std::to_string(sq.X) + "," + std::to_string(sq.Y) +
                             " kind " + std::to_string(kind) + " code " + std::to_string(code));
                DrawPiece(sq.X, sq.Y, kind, code);
                ASSERT_NE(FirstDifference(Snapshot(), bare), "") << "nothing was drawn";
                DrawPiece(sq.X, sq.Y, kind, 0);
                EXPECT_EQ(Graphics().DrawColour, sq.Colour);
                EXPECT_EQ(Graphics().FillColour, sq.Colour);
                EXPECT_EQ(Graphics().FillPattern, SolidFill);
                ASSERT_EQ(FirstDifference(Snapshot(), bare), "");
            }
        }
    }
}

TEST_F(GlyphTest, HighlightAndBackLeavesThePictureOfTheNormalColour) {
    for (const SquareCase& sq : Squares) {
        for (int kind = 1; kind <= 6; ++kind) {
            for (int normal : {1, 2}) {
                SCOPED_TRACE("square " + std::to_string(sq.X) + "," + std::to_string(sq.Y) +
                             " kind " + std::to_string(kind) + " code " + std::to_string(normal));
                DrawPiece(sq.X, sq.Y, kind, normal);
                const Screen plain = Snapshot();
                DrawPiece(sq.X, sq.Y, kind, 3);
                EXPECT_EQ(Pixel(ExpectedSquareLeft(sq.X) + 20, ExpectedSquareTop(sq.Y) + 33),
                          LightMagenta);
                DrawPiece(sq.X, sq.Y, kind, normal);
                ASSERT_EQ(FirstDifference(Snapshot(), plain), "");
                DrawPiece(sq.X, sq.Y, kind, 0);
            }
        }
    }
}

// Each glyph, drawn on a bare square, changes only pixels of its box to its
// ink, and is solid: every pixel of the box that cannot be reached from the
// box's edge without crossing ink is ink (each fill was made, none leaked).
TEST_F(GlyphTest, GlyphsStayInTheirBoxAndAreSolid) {
    struct CodeInk {
        int Code, Ink;
    };
    const CodeInk inks[] = {
        {1, White}, {2, Blue}, {3, LightMagenta}, {7, LightMagenta}, {-1, LightMagenta}};
    for (const SquareCase& sq : Squares) {
        for (int kind = 1; kind <= 6; ++kind) {
            for (const CodeInk& ci : inks) {
                SCOPED_TRACE("square " + std::to_string(sq.X) + "," + std::to_string(sq.Y) +
                             " kind " + std::to_string(kind) + " code " + std::to_string(ci.Code));
                const int x0 = ExpectedSquareLeft(sq.X), y0 = ExpectedSquareTop(sq.Y);
                DrawPiece(sq.X, sq.Y, kind, ci.Code);
                const Screen drawn = Snapshot();
                int inked = 0;
                for (int y = 0; y < ScreenHeight; ++y) {
                    for (int x = 0; x < ScreenWidth; ++x) {
                        if (At(drawn, x, y) == At(bare, x, y)) continue;
                        const int dx = x - x0, dy = y - y0;
                        ASSERT_TRUE(dx >= 7 && dx <= 33 && dy >= 7 && dy <= 35)
                            << "pixel (" << dx << ", " << dy << ") of the square changed";
                        ASSERT_EQ(At(drawn, x, y), ci.Ink);
                        ++inked;
                    }
                }
                EXPECT_GT(inked, 150);

                // Reach the box's non-ink pixels from its edge (one pixel wider than
                // the glyph box, so that the whole outside counts).
                constexpr int W = 29, H = 31;  // dx 6..34, dy 6..36
                bool outside[H][W] = {};
                std::vector<std::pair<int, int>> todo;
                for (int i = 0; i < W; ++i) todo.insert(todo.end(), {{i, 0}, {i, H - 1}});
                for (int j = 0; j < H; ++j) todo.insert(todo.end(), {{0, j}, {W - 1, j}});
                while (!todo.empty()) {
                    auto [i, j] = todo.back();
                    todo.pop_back();
                    if (i < 0 || j < 0 || i >= W || j >= H || outside[j][i]) continue;
                    if (At(drawn, x0 + 6 + i, y0 + 6 + j) == ci.Ink) continue;
                    outside[j][i] = true;
                    todo.insert(todo.end(), {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}});
                }
                for (int j = 0; j < H; ++j) {
                    for (int i = 0; i < W; ++i) {
                        if (outside[j][i]) continue;
                        ASSERT_EQ(At(drawn, x0 + 6 + i, y0 + 6 + j), ci.Ink)
                            << "hole at (" << 6 + i << ", " << 6 + j << ")";
                    }
                }
                DrawPiece(sq.X, sq.Y, kind, 0);
            }
        }
    }
}

TEST_F(GlyphTest, KindsOutsideOneToSixDrawNothingButSetTheInk) {
    struct CodeInk {
        int Code, Ink;
    };
    const CodeInk inks[] = {{0, Yellow}, {1, White}, {2, Blue}, {3, LightMagenta}};
    for (int kind : {-1, 0, 7}) {
        for (const CodeInk& ci : inks) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " code " + std::to_string(ci.Code));
            DrawPiece(5, 4, kind, ci.Code);  // a yellow square
            EXPECT_EQ(FirstDifference(Snapshot(), bare), "");
            EXPECT_EQ(Graphics().DrawColour, ci.Ink);
            EXPECT_EQ(Graphics().FillColour, ci.Ink);
            EXPECT_EQ(Graphics().FillPattern, SolidFill);
        }
    }
}

// The erasing ink is read from the mirror square (same file, rank 9 - y),
// whose top-left pixel keeps the opposite colour for the whole game.
TEST_F(GlyphTest, EraseInkIsTheOppositeOfTheMirrorSquare) {
    DrawPiece(3, 1, Pawn, 0);  // c1 brown, c8 yellow
    EXPECT_EQ(Graphics().DrawColour, Brown);
    SetFillStyle(SolidFill, Brown);
    Bar(ExpectedSquareLeft(3), ExpectedSquareTop(8), ExpectedSquareLeft(3), ExpectedSquareTop(8));
    DrawPiece(3, 1, Pawn, 0);
    EXPECT_EQ(Graphics().DrawColour, Yellow);
}

}  // namespace
