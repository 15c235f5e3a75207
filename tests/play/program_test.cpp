#include "play/program.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/headless_fixture.h"
#include "support/square_geometry.h"

namespace {

using Screen = std::vector<uint8_t>;

// The pixel every glyph covers: inside the base (or the pawn's foot).
int GlyphPixel(int x, int y) {
    return Graphics().Pixels[ExpectedSquareTop(y) + 33][ExpectedSquareLeft(x) + 20];
}

const std::string ChooseAPiece = "text 435 173 2 2 \"Choose a Piece\"";

class MainTest : public HeadlessTest {
  protected:
    // Runs the program from start-up on `keys`; the exit code, or -1 when the keys ran out.
    int RunKeys(std::vector<uint8_t> keys) {
        ResetProgramState();
        ResetGraphics();
        log.Lines.clear();
        backend.SetKeys(std::move(keys));
        try {
            RunProgram();
        } catch (const ProgramEnded& end) {
            return end.Code;
        } catch (const KeysRanOut&) {
            return -1;
        }
    }

    static Screen Snapshot() {
        const auto& p = Graphics().Pixels;
        return Screen(&p[0][0], &p[0][0] + sizeof p);
    }

    // The log lines after start-up's "Choose a Piece".
    std::vector<std::string> AfterStartUp() const {
        auto it = std::find(log.Lines.begin(), log.Lines.end(), ChooseAPiece);
        return it == log.Lines.end() ? std::vector<std::string>{}
                                     : std::vector<std::string>(it + 1, log.Lines.end());
    }

    long Count(const std::string& line) const {
        return std::count(log.Lines.begin(), log.Lines.end(), line);
    }

    // The cursor ring of square (x, y) is all `colour`.
    void ExpectCursor(int x, int y, int colour) {
        const int left = ExpectedSquareLeft(x) + 1, top = ExpectedSquareTop(y) + 1,
                  right = left + 37, bottom = top + 37;
        for (int i = 0; i <= 37; ++i) {
            ASSERT_EQ(Pixel(left + i, top), colour) << "top, " << i;
            ASSERT_EQ(Pixel(left + i, bottom), colour) << "bottom, " << i;
            ASSERT_EQ(Pixel(left, top + i), colour) << "left, " << i;
            ASSERT_EQ(Pixel(right, top + i), colour) << "right, " << i;
        }
    }
};

TEST_F(MainTest, StartUpLogsTonesAndTextsInOrder) {
    EXPECT_EQ(RunKeys({}), -1);
    std::vector<std::string> expected = {
        "sound 600",
        "delay 80",
        "nosound",
        "text 155 35 1 5 \"TORVEL 1.0\"",
        "text 154 34 15 5 \"TORVEL 1.0\"",
        "text 405 144 14 2 \"     COMMENTS:\"",
        "text 405 207 15 2 \"White:\"",
        "text 405 237 1 2 \"Black:\"",
        "text 405 267 12 2 \"Value:\"",
        "text 405 294 12 2 \"Exp. Value:\"",
        "text 405 321 12 2 \"Perfect Move:\"",
        "text 405 350 15 2 \"Movement:\"",
        "text 415 375 15 2 \"1.\"",
        "text 415 395 15 2 \"2.\"",
        "text 415 415 15 2 \"3.\"",
    };
    for (int i = 1; i <= 8; ++i)
        expected.push_back("text " + std::to_string(40 * i) + " 452 1 2 \"" + char('A' + i - 1) +
                           "\"");
    for (int i = 1; i <= 8; ++i)
        expected.push_back("text 360 " + std::to_string(40 * i + 95) + " 1 2 \"" +
                           char('8' - i + 1) + "\"");
    expected.push_back(ChooseAPiece);
    expected.push_back("eof");
    EXPECT_EQ(log.Lines, expected);
}

TEST_F(MainTest, StartUpScreen) {
    RunKeys({});
    EXPECT_EQ(Graphics().BackgroundColour, LightGray);
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const int square = (x + y) % 2 == 0 ? Brown : Yellow;
            EXPECT_EQ(Pixel(ExpectedSquareLeft(x), ExpectedSquareTop(y)), square)
                << "square " << x << "," << y;
            const int piece = y <= 2 ? White : y >= 7 ? Blue : square;
            EXPECT_EQ(GlyphPixel(x, y), piece) << "square " << x << "," << y;
        }
    }
    // Panel: the header strip, a message-row column, a gutter, a box's inside.
    EXPECT_EQ(Pixel(401, 141), Cyan);
    EXPECT_EQ(Pixel(619, 202), LightRed);
    EXPECT_EQ(Pixel(500, 266), Cyan);
    EXPECT_EQ(Pixel(402, 205), Brown);
    EXPECT_EQ(Pixel(610, 280), 0);
    ExpectCursor(1, 2, Green);
    EXPECT_EQ(InputMode, 1);
    EXPECT_EQ(MoveNumber, 0);
}

// The selection loop's key table, each case run from start-up (cursor on a2).
TEST_F(MainTest, KeyTable) {
    using Keys = std::vector<uint8_t>;
    auto join = [](std::initializer_list<Keys> parts) {
        Keys v;
        for (const Keys& part : parts) v.insert(v.end(), part.begin(), part.end());
        return v;
    };
    auto repeat = [](const Keys& part, int n) {
        Keys v;
        for (int i = 0; i < n; ++i) v.insert(v.end(), part.begin(), part.end());
        return v;
    };
    struct Case {
        const char* Name;
        std::vector<uint8_t> Keys;
        int X, Y, Mode;
        bool Quiet;  // nothing but the keys after start-up
    };
    const Case cases[] = {
        {"up arrow", {0, 72}, 1, 3, 1, true},
        {"down arrow", {0, 80}, 1, 1, 1, true},
        {"right arrow", {0, 77}, 2, 2, 1, true},
        {"left arrow on file a", {0, 75}, 1, 2, 1, true},
        {"down arrow on rank 1", join({{0, 80}, {0, 80}}), 1, 1, 1, true},
        {"up to rank 8 and on", repeat({0, 72}, 8), 1, 8, 1, true},
        {"right to file h and on", repeat({0, 77}, 8), 8, 2, 1, true},
        {"capital H P K M", {'H', 'H', 'M', 'M', 'P', 'K'}, 2, 3, 1, true},
        {"lower-case h p k m", {'h', 'p', 'k', 'm'}, 1, 2, 1, true},
        {"other codes", {0, 1, 'a', 32, 71, 73, 255}, 1, 2, 1, true},
        {"Enter on an empty square", {0, 72, 13}, 1, 3, 1, true},
        {"Enter on a Black piece", join({repeat({0, 72}, 5), {13}}), 1, 7, 1, true},
        {"Enter on a White piece", {13}, 1, 2, 2, false},
        {"Enter on the b1 knight", {0, 77, 0, 80, 13}, 2, 1, 2, false},
        {"arrows in stage 2", {13, 0, 72, 'M'}, 2, 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RunKeys(c.Keys), -1);
        EXPECT_EQ(CursorX, c.X);
        EXPECT_EQ(CursorY, c.Y);
        EXPECT_EQ(InputMode, c.Mode);
        EXPECT_EQ(LastKey, c.Keys.back());
        ExpectCursor(c.X, c.Y, c.Mode == 1 ? Green : Cyan);
        if (c.Quiet) {
            std::vector<std::string> expected;
            for (uint8_t k : c.Keys) expected.push_back("key " + std::to_string(k));
            expected.push_back("eof");
            EXPECT_EQ(AfterStartUp(), expected);
        }
    }
}

TEST_F(MainTest, ChoosingAPiece) {
    EXPECT_EQ(RunKeys({0, 77, 0, 80, 13}), -1);  // the knight on b1, slot 10
    EXPECT_EQ(SelectedSlot, 10);
    const std::vector<std::string> expected = {
        "key 0",
        "key 77",
        "key 0",
        "key 80",
        "key 13",
        "sound 500",
        "delay 100",
        "nosound",
        "text 435 173 0 2 \"Choose a Piece\"",
        "text 405 173 14 2 \"Choose a Field to Go\"",
        "eof",
    };
    EXPECT_EQ(AfterStartUp(), expected);
    EXPECT_EQ(GlyphPixel(2, 1), LightMagenta);
    EXPECT_EQ(GlyphPixel(1, 2), White);
}

TEST_F(MainTest, EscEndsTheProgramInBothStages) {
    const std::vector<uint8_t> scripts[] = {{27}, {0, 72, 27}, {13, 27}, {13, 0, 77, 27, 13}};
    for (const auto& keys : scripts) {
        EXPECT_EQ(RunKeys(keys), 0);
        ASSERT_GE(log.Lines.size(), 2u);
        EXPECT_EQ(log.Lines[log.Lines.size() - 2], "key 27");
        EXPECT_EQ(log.Lines.back(), "exit 0");
    }
}

// The Enter that plays a move reaches the choice of a piece in the same pass;
// InputMode 10 keeps it from choosing the piece just moved.
TEST_F(MainTest, TheEnterOfALegalMoveChoosesNothing) {
    const std::vector<uint8_t> move = {13, 0, 72, 0, 72, 13};  // a2-a4
    EXPECT_EQ(RunKeys(move), -1);
    EXPECT_EQ(MoveNumber, 1);
    EXPECT_EQ(InputMode, 1);
    EXPECT_EQ(Count("sound 500"), 1);
    EXPECT_EQ(GlyphPixel(1, 4), White);
    EXPECT_EQ(GlyphPixel(1, 2), Yellow);
    ExpectCursor(1, 4, Green);

    // A further Enter chooses it.
    std::vector<uint8_t> again = move;
    again.push_back(13);
    EXPECT_EQ(RunKeys(again), -1);
    EXPECT_EQ(InputMode, 2);
    EXPECT_EQ(SelectedSlot, 1);
    EXPECT_EQ(Count("sound 500"), 2);
    EXPECT_EQ(GlyphPixel(1, 4), LightMagenta);
}

TEST_F(MainTest, RefusalsThroughTheLoop) {
    // Enter on the chosen piece's own square: refused, and that Enter does not
    // choose it again; the next Enter does.
    EXPECT_EQ(RunKeys({13, 13}), -1);
    EXPECT_EQ(Count("sound 1000"), 1);
    EXPECT_EQ(Count("sound 500"), 1);
    EXPECT_EQ(InputMode, 1);
    EXPECT_EQ(GlyphPixel(1, 2), White);
    ExpectCursor(1, 2, Green);
    EXPECT_EQ(RunKeys({13, 13, 13}), -1);
    EXPECT_EQ(Count("sound 500"), 2);
    EXPECT_EQ(InputMode, 2);

    // Enter on another White piece (a2 onto b2): refused, and that Enter does
    // not choose the b2 pawn.
    EXPECT_EQ(RunKeys({13, 0, 77, 13}), -1);
    EXPECT_EQ(Count("sound 1000"), 1);
    EXPECT_EQ(Count("sound 500"), 1);
    EXPECT_EQ(InputMode, 1);
    EXPECT_EQ(GlyphPixel(2, 2), White);

    // Illegal Move: the same Enter looks for a White piece on the refused
    // square and finds none.
    EXPECT_EQ(RunKeys({13, 0, 72, 0, 77, 13}), -1);  // a2-b3
    EXPECT_EQ(Count("sound 450"), 1);
    EXPECT_EQ(Count("sound 500"), 1);
    EXPECT_EQ(InputMode, 1);
    EXPECT_EQ(MoveNumber, 0);
    ExpectCursor(2, 3, Green);
}

// The cursor is drawn and erased over pieces and bare squares without a trace.
TEST_F(MainTest, CursorLeavesNoTrace) {
    RunKeys({});
    const Screen start = Snapshot();
    RunKeys({0, 77, 0, 72, 0, 72, 0, 75, 0, 80, 0, 80});  // b2, b3, b4, a4, a3, a2
    EXPECT_TRUE(Snapshot() == start);
}

}  // namespace
