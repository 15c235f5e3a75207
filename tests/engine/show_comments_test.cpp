// The panel refresh of the root search: the expected line, the values and the
// perfect move drawn, RootBest recorded and the game position scored.
#include "engine/show_comments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/evaluate.h"
#include "platform/graphics.h"
#include "state/position.h"
#include "support/headless_fixture.h"

namespace {

class CommentsTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartGraphics();
        SetTextStyle(TriplexFont, HorizDir, 2);  // as the panel leaves it
        PlaceInitialPieces();
        SearchPieces = GamePieces;
        MoveNumber = 1;
        // Black e7-e5, White g1-f3, Black d7-d5.
        BestLine[1] = {0, 0, 5, 5, 5, false, 0};
        BestLine[2] = {7, 1, 6, 3, 15, false, 0};
        BestLine[3] = {4, 7, 4, 5, 4, false, 0};
        ReplyBest = -0.35;
    }
    std::vector<std::string> Panel() {
        log.Lines.clear();
        ShowComments();
        return log.Lines;
    }
};

TEST_F(CommentsTest, DrawsTheExpectedLineValuesAndPerfectMove) {
    const std::vector<std::string> expected = {
        R"(text 415 375 15 2 "1.    ...")", R"(text 520 375 15 2 " E7-E5")",
        R"(text 415 395 15 2 "2.")",        R"(text 440 395 15 2 "HG1-F3")",
        R"(text 520 395 15 2 " D7-D5")",    R"(text 415 415 15 2 "3.    ...    ...")",
        R"(text 520 294 12 2 "-0.35")",     R"(text 520 267 12 2 "0.00")",
        R"(text 545 323 12 1 " E7-E5")",
    };
    EXPECT_EQ(Panel(), expected);
    EXPECT_EQ(RootBest, -0.35);
    const GraphicsState& g = Graphics();
    EXPECT_EQ(g.DrawColour, LightRed);
    EXPECT_EQ(g.FillPattern, EmptyFill);
    EXPECT_EQ(g.FillColour, LightGray);
    EXPECT_EQ(g.TextFont, TriplexFont);
    EXPECT_EQ(g.TextDirection, HorizDir);
    EXPECT_EQ(g.TextSize, 2);
}

TEST_F(CommentsTest, CapturesAndEntriesLeftByEarlierSearches) {
    // Move 12: the g8 knight takes on f6. Entry 2 names White's e-pawn and
    // entry 3 Black's b-pawn, both captured since they were recorded.
    MoveNumber = 12;
    GamePieces[BlackSide][15] = {7, 8, Knight};
    GamePieces[WhiteSide][5] = {-1, 4, Captured};
    GamePieces[BlackSide][2] = {-1, 6, Captured};
    BestLine[1] = {0, 0, 6, 6, 15, true, 5};
    BestLine[2] = {5, 4, 5, 5, 5, false, 0};
    BestLine[3] = {2, 6, 3, 5, 2, true, 0};
    ReplyBest = 2.004;
    const std::vector<std::string> lines = Panel();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], R"(text 415 375 15 2 "12.    ...")");
    EXPECT_EQ(lines[1], R"(text 520 375 15 2 "HG8:F6")");
    EXPECT_EQ(lines[2], R"(text 415 395 15 2 "13.")");
    EXPECT_EQ(lines[3], R"(text 440 395 15 2 " E4-E5")");
    EXPECT_EQ(lines[4], R"(text 520 395 15 2 " B6:C5")");
    EXPECT_EQ(lines[5], R"(text 415 415 15 2 "14.    ...    ...")");
    EXPECT_EQ(lines[6], R"(text 520 294 12 2 "2.00")");
    EXPECT_EQ(lines[8], R"(text 545 323 12 1 "HG8:F6")");
}

TEST_F(CommentsTest, ValuesWithTwoDecimals) {
    struct {
        Real Value;
        const char* Text;
    } const cases[] = {
        {0.48, "0.48"}, {-1.25, "-1.25"}, {-2.8e-14, "-0.00"}, {-1000.0, "-1000.00"}};
    for (const auto& c : cases) {
        ReplyBest = c.Value;
        EXPECT_EQ(Panel()[6], std::string(R"(text 520 294 12 2 ")") + c.Text + "\"");
    }
    // "Value:" is the game position's: without the Black king, -150 plus
    // what the missing king frees for the queen's ray.
    GamePieces[BlackSide][13] = {-1, 8, Captured};
    SearchPieces = GamePieces;
    Evaluate();
    ASSERT_LT(EvalScore, -149.9);
    ASSERT_GT(EvalScore, -150.0);
    EXPECT_EQ(Panel()[7], R"(text 520 267 12 2 "-149.98")");
}

TEST_F(CommentsTest, ScoresTheGamePositionAndLeavesTheSearchPosition) {
    // The search holds another position: the game's is scored, the search's kept.
    SearchPieces[BlackSide][5].Y = 5;
    SearchPieces[WhiteSide][9].Kind = Captured;
    const PieceTable search = SearchPieces;
    Panel();
    EXPECT_EQ(std::memcmp(&SearchPieces, &search, sizeof search), 0);
    EXPECT_EQ(std::memcmp(&FollowUpSave, &search, sizeof search), 0);
    EXPECT_EQ(EvalScore, 0.0);
    EXPECT_EQ(Board[5][7], 11);  // Board shows the game position
    EXPECT_EQ(Board[5][5], 0);
    EXPECT_EQ(Board[1][1], 3);
}

TEST_F(CommentsTest, ClearsExactlyItsBars) {
    SetFillStyle(SolidFill, Red);
    Bar(400, 260, 630, 460);
    Panel();
    // Corners of the four bars, away from any text, are background; the
    // pixels just outside are not.
    EXPECT_EQ(Pixel(617, 447), 0);
    EXPECT_EQ(Pixel(414, 446), Red);
    EXPECT_EQ(Pixel(618, 447), Red);
    EXPECT_EQ(Pixel(617, 448), Red);
    EXPECT_EQ(Pixel(616, 314), 0);
    EXPECT_EQ(Pixel(616, 295), 0);
    EXPECT_EQ(Pixel(617, 314), Red);
    EXPECT_EQ(Pixel(616, 315), Red);
    EXPECT_EQ(Pixel(616, 268), 0);
    EXPECT_EQ(Pixel(616, 287), 0);
    EXPECT_EQ(Pixel(616, 288), Red);
    EXPECT_EQ(Pixel(519, 287), Red);
    EXPECT_EQ(Pixel(616, 322), 0);
    EXPECT_EQ(Pixel(616, 345), 0);
    EXPECT_EQ(Pixel(616, 346), Red);
    EXPECT_EQ(Pixel(539, 345), Red);
}

TEST_F(CommentsTest, TwiceDrawsTheSamePanel) {
    const std::vector<std::string> first = Panel();
    std::vector<uint8_t> picture(&Graphics().Pixels[0][0],
                                 &Graphics().Pixels[0][0] + ScreenWidth * ScreenHeight);
    const std::vector<std::string> second = Panel();
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::memcmp(picture.data(), Graphics().Pixels, picture.size()), 0);
}

}  // namespace
