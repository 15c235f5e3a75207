#include "screen/comments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/raster.h"
#include "state/position.h"
#include "support/headless_fixture.h"

namespace {

// Files and ranks count from 1, so FromX 5, FromY 7 reads E7; Capture turns the dash into a colon.
struct TextCase {
    int Kind, FromX, FromY, ToX, ToY;
    bool Capture;
    int Number;
    const char* MoveText;
    const char* MoveLine;
};

TEST(MoveNotation, TextsAndLines) {
    // A number below 10 is padded to the width of two digits ("3. ", "12."), while 100 still gets
    // a space after its dot. Pawn, Captured and 0 put a blank where the piece letter goes.
    const TextCase cases[] = {
        {Pawn, 5, 7, 5, 5, false, 1, " E7-E5", "1.  E7-E5"},
        {Pawn, 4, 4, 5, 5, true, 3, " D4:E5", "3. D4:E5"},
        {Knight, 7, 8, 6, 6, true, 12, "HG8:F6", "12.HG8:F6"},
        {Rook, 1, 1, 1, 8, false, 7, "RA1-A8", "7. RA1-A8"},
        {Bishop, 3, 1, 8, 6, false, 9, "BC1-H6", "9. BC1-H6"},
        {Queen, 4, 1, 4, 7, true, 10, "QD1:D7", "10.QD1:D7"},
        {King, 5, 8, 6, 7, false, 100, "KE8-F7", "100. KE8-F7"},
        // A piece captured since an earlier search named it.
        {Captured, 2, 7, 2, 6, false, 4, " B7-B6", "4.  B7-B6"},
        {0, 8, 2, 8, 3, false, 4, " H2-H3", "4.  H2-H3"},
    };
    for (const TextCase& c : cases) {
        ResetProgramState();
        MoveNumber = static_cast<int16_t>(c.Number);
        ShortText text, line;
        BuildMoveText(text, c.Kind, c.FromX, c.FromY, c.ToX, c.ToY, c.Capture);
        BuildMoveLine(line, c.Kind, c.FromX, c.FromY, c.ToX, c.ToY, c.Capture);
        EXPECT_STREQ(text.Chars, c.MoveText);
        EXPECT_STREQ(line.Chars, c.MoveLine);
    }
}

// ---- The panel held through a search --------------------------------------

// One drawing of the panel: its expected line and its values.
struct PanelState {
    LineMove Root, Reply, FollowUp;
    Real Expected, Value;
};

class HeldPanelTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StartScreen();
        PlaceInitialPieces();
        MoveNumber = 7;
        start = Graphics();
    }
    static void Show(const PanelState& p) {
        BestLine[1] = p.Root;
        BestLine[2] = p.Reply;
        BestLine[3] = p.FollowUp;
        RootBest = p.Expected;
        EvalScore = p.Value;
        DrawComments();
    }
    // Draws the states from the start, held or not; the screen and the lines.
    std::vector<std::string> Draw(const std::vector<PanelState>& states, bool held) {
        MutableGraphics() = start;
        log.Lines.clear();
        if (held) HoldComments();
        for (const PanelState& p : states) Show(p);
        if (held) ReleaseComments();
        return log.Lines;
    }
    GraphicsState start;
};

// Pawn e7-e5 and the g8 knight taking on f6; White's replies and Black's
// follow-ups; values of every length up to "-1000.00".
const PanelState KnightTakes{
    {0, 0, 6, 6, 15, true, 5}, {5, 2, 5, 4, 5, false, 0}, {4, 7, 4, 5, 4, false, 0}, -0.35, 0.12};
const PanelState PawnStep{
    {0, 0, 5, 5, 5, false, 0}, {7, 1, 6, 3, 15, false, 0}, {2, 7, 2, 5, 2, false, 0}, 148.65, 0.12};
const PanelState NoReply{
    {0, 0, 1, 6, 1, false, 0}, {2, 1, 3, 3, 10, true, 0}, {8, 7, 8, 6, 8, false, 0}, -1000.0, 0.12};

TEST_F(HeldPanelTest, TellsEveryDrawingAndDrawsOnlyTheLastWhenReleased) {
    const std::vector<PanelState> states = {KnightTakes, PawnStep, NoReply, PawnStep};
    const std::vector<std::string> drawn = Draw(states, false);
    const GraphicsState all = Graphics();
    const ShortText perfect = PerfectMoveText, scratch = ScratchText;

    MutableGraphics() = start;
    log.Lines.clear();
    HoldComments();
    for (const PanelState& p : states) Show(p);
    // Held: every text told, in order, none drawn yet.
    EXPECT_EQ(log.Lines, drawn);
    EXPECT_EQ(std::memcmp(Graphics().Pixels, start.Pixels, sizeof start.Pixels), 0);
    ReleaseComments();
    EXPECT_EQ(log.Lines, drawn) << "the release tells nothing again";
    // The screen, the settings and the texts the panel keeps, as drawing them all leaves them.
    EXPECT_EQ(std::memcmp(Graphics().Pixels, all.Pixels, sizeof all.Pixels), 0);
    EXPECT_EQ(Graphics().DrawColour, all.DrawColour);
    EXPECT_EQ(Graphics().FillPattern, all.FillPattern);
    EXPECT_EQ(Graphics().FillColour, all.FillColour);
    EXPECT_EQ(Graphics().TextSize, all.TextSize);
    EXPECT_STREQ(PerfectMoveText.Chars, perfect.Chars);
    EXPECT_STREQ(ScratchText.Chars, scratch.Chars);
    // After the release the panel is drawn at once again.
    log.Lines.clear();
    Show(KnightTakes);
    EXPECT_EQ(log.Lines.size(), 9u);
    EXPECT_NE(std::memcmp(Graphics().Pixels, all.Pixels, sizeof all.Pixels), 0);
}

// DirtyStack leaves a pattern where the next call's frame will be.
[[gnu::noinline]] void DirtyStack() {
    volatile unsigned char junk[16384];
    for (auto& byte : junk) byte = 0xA5;
}

// The panel's texts go into the game's state whole, past their ends too:
// what lay on the stack must not, or two runs of one game would hold
// states that differ (and a takeback's copies with them).
TEST_F(HeldPanelTest, TheTextsKeptAreWholeWhateverLayOnTheStack) {
    for (bool held : {false, true}) {
        if (held) HoldComments();
        DirtyStack();
        Show(PawnStep);
        if (held) ReleaseComments();
        for (const ShortText* text : {&PerfectMoveText, &ScratchText}) {
            const size_t end = std::strlen(text->Chars);
            for (size_t i = end; i < sizeof text->Chars; ++i)
                EXPECT_EQ(text->Chars[i], '\0') << "byte " << i << " of \"" << text->Chars << "\"";
        }
    }
}

// A value longer than the held ones are known to be is drawn at once, after
// the drawing held before it; the screen ends the same.
TEST_F(HeldPanelTest, ALongerValueIsDrawnAtOnce) {
    PanelState huge = PawnStep;
    huge.Expected = -123456.0;  // "-123456.00"
    const std::vector<std::string> drawn = Draw({KnightTakes, huge, PawnStep}, false);
    const GraphicsState all = Graphics();
    EXPECT_EQ(Draw({KnightTakes, huge, PawnStep}, true), drawn);
    EXPECT_EQ(std::memcmp(Graphics().Pixels, all.Pixels, sizeof all.Pixels), 0);

    MutableGraphics() = start;
    HoldComments();
    Show(KnightTakes);
    Show(huge);
    const GraphicsState atHuge = Graphics();
    ReleaseComments();
    Draw({KnightTakes, huge}, false);
    EXPECT_EQ(std::memcmp(atHuge.Pixels, Graphics().Pixels, sizeof all.Pixels), 0);
}

// What the held drawings rest on: the texts that differ between the drawings
// of one search (the moves, the expected value) leave no pixel outside the
// bars each drawing clears first. Every piece letter, file and rank in every
// place of a move text, both separators, and values of every digit at the
// longest a search gives.
TEST_F(HeldPanelTest, TextsThatChangeStayInsideTheBars) {
    struct Box {
        int X1, Y1, X2, Y2;
    } const bars[] = {
        {415, 375, 617, 447}, {520, 295, 616, 314}, {520, 268, 616, 287}, {540, 322, 616, 345}};
    const auto inBars = [&](int x, int y) {
        for (const Box& b : bars)
            if (x >= b.X1 && x <= b.X2 && y >= b.Y1 && y <= b.Y2) return true;
        return false;
    };
    const auto check = [&](int x, int y, int size, const std::string& text) {
        ClearDevice();
        SetColor(White);
        SetTextStyle(TriplexFont, HorizDir, size);
        OutTextXY(x, y, text.c_str());
        for (int py = 250; py < 470; ++py)
            for (int px = 380; px < ScreenWidth; ++px)
                if (Pixel(px, py) != 0) {
                    ASSERT_TRUE(inBars(px, py)) << '"' << text << "\" at " << x << "," << y;
                }
    };
    const std::string letters = " HRBQK";
    for (char letter : letters)
        for (char file = 'A'; file <= 'H'; ++file)
            for (char rank = '1'; rank <= '8'; ++rank)
                for (char separator : {'-', ':'}) {
                    const std::string move = {letter, file, rank, separator, file, rank};
                    check(520, 375, 2, move);
                    check(440, 395, 2, move);
                    check(520, 395, 2, move);
                    check(545, 323, 1, move);
                }
    for (char digit = '0'; digit <= '9'; ++digit) {
        const std::string d(1, digit);
        check(520, 294, 2, "-1" + d + d + d + "." + d + d);
        check(520, 294, 2, d + d + d + d + "." + d + d);
    }
}

}  // namespace
