/*
 * Feeds GameNotices from its two sides, text drawn on the screen and the pieces on the board, and
 * compares what reaches the backend. A recording backend turns each notice into one line, so an
 * expected result is a plain list that also catches extra or repeated notices. TextDrawn leads to
 * flashes, while Look reads the global GamePieces and leads to shown notices, which is why the
 * second test resets the program state around its work.
 */
#include "app/notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "state/position.h"

namespace {

// NoticeBoard: a backend that only takes notices, each as a line.
class NoticeBoard : public Backend {
  public:
    bool OpenDisplay(char*, int) override { return true; }
    void Present() override {}
    uint8_t NextKeyCode() override { return 27; }
    void StartTone(int) override {}
    void StopTone() override {}
    void Wait(int) override {}
    // Throws because a [[noreturn]] function must not return to its caller.
    [[noreturn]] void EndProgram(int) override { throw 0; }
    void ShowNotice(const char* text) override { Lines.push_back(std::string("show ") + text); }
    void FlashNotice(const char* text, int ms) override {
        Lines.push_back("flash " + std::to_string(ms) + " " + text);
    }
    std::vector<std::string> Lines;
};

using Lines = std::vector<std::string>;

TEST(GameNotices, RefusalsDrawnAreFlashedForThreeSeconds) {
    NoticeBoard board;
    GameNotices notices(board);
    const struct {
        int Colour;
        const char* Text;
        // An empty list means the text must cause no notice.
        Lines Want;
    } cases[] = {
        {LightMagenta, "Illegal Move", {"flash 3000 Illegal Move"}},
        {Red, "Cant Take your Own", {"flash 3000 Cant Take your Own"}},
        {Black, "Illegal Move", {}},        // erased
        {Black, "Cant Take your Own", {}},  // erased
        {Green, "Choose a Piece", {}},
        {Yellow, "Choose a Field to Go", {}},
        {LightMagenta, "Illegal Move ", {}},
        {White, "1.  E2-E4", {}},
    };
    for (const auto& c : cases) {
        // The board and notices serve all cases, so lines from the case before must go first.
        board.Lines.clear();
        notices.TextDrawn(c.Colour, c.Text);
        EXPECT_EQ(board.Lines, c.Want) << c.Text << " in " << c.Colour;
    }
}

// A king's capture is told once, until a new game takes the notices away.
TEST(GameNotices, ATakenKingIsToldUntilANewGame) {
    ResetProgramState();
    NoticeBoard board;
    GameNotices notices(board);
    notices.Look();  // before start-up: no pieces, no kings taken
    PlaceInitialPieces();
    notices.Look();
    EXPECT_EQ(board.Lines, Lines{});

    const int kingSlot = 13;  // e1 and e8
    ASSERT_EQ(GamePieces[WhiteSide][kingSlot].Kind, King);
    GamePieces[BlackSide][kingSlot].Kind = Captured;
    GamePieces[BlackSide][kingSlot].X = -1;
    notices.Look();
    // The second Look finds the same capture and must add no line.
    notices.Look();
    EXPECT_EQ(board.Lines, Lines{"show Black's king has been taken (F2: new game)"});

    // Black's king is still Captured, so the text changes to name both.
    GamePieces[WhiteSide][kingSlot].Kind = Captured;
    notices.Look();
    EXPECT_EQ(board.Lines.back(), "show both kings have been taken (F2: new game)");

    board.Lines.clear();
    notices.NewGame();
    // NewGame sends an empty text and a zero-length flash even before the pieces are reset.
    EXPECT_EQ(board.Lines, (Lines{"show ", "flash 0 "}));
    ResetProgramState();
    PlaceInitialPieces();
    GamePieces[WhiteSide][kingSlot].Kind = Captured;
    board.Lines.clear();
    notices.Look();
    EXPECT_EQ(board.Lines, Lines{"show your king has been taken (F2: new game)"});
    ResetProgramState();
}

}  // namespace
