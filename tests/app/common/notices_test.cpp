#include "app/common/notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/game_record.h"
#include "platform/graphics.h"
#include "screen/layout.h"
#include "state/position.h"

namespace {

// Board: the notices shown, each as a line.
class Board : public NoticeBoard {
  public:
    void ShowNotice(const char* text) override { Lines.push_back(std::string("show ") + text); }
    void FlashNotice(const char* text, int ms) override {
        Lines.push_back("flash " + std::to_string(ms) + " " + text);
    }
    std::vector<std::string> Lines;
};

using Lines = std::vector<std::string>;

TEST(GameNotices, RefusalsDrawnAreFlashedForThreeSeconds) {
    Board board;
    GameNotices notices(board);
    const struct {
        int Colour;
        const char* Text;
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
        board.Lines.clear();
        notices.TextDrawn(c.Colour, c.Text);
        EXPECT_EQ(board.Lines, c.Want) << c.Text << " in " << c.Colour;
    }
}

// A refusal's notice stays while the player goes on choosing, and goes as
// soon as a move is played (the front end also ends it after its 3 s).
TEST(GameNotices, ARefusalEndsWhenTheNextMoveIsPlayed) {
    ResetProgramState();
    PlaceInitialPieces();
    Board board;
    GameNotices notices(board);
    GameRecord record;
    record.Start();
    MoveNumber = 4;
    notices.TextDrawn(LightMagenta, IllegalMoveMessage.Text);
    notices.Look(record);  // the cursor moved, a piece chosen again: no move yet
    EXPECT_EQ(board.Lines, Lines{"flash 3000 Illegal Move"});
    ++MoveNumber;
    notices.Look(record);
    notices.Look(record);
    EXPECT_EQ(board.Lines, (Lines{"flash 3000 Illegal Move", "flash 0 "}));
    board.Lines.clear();
    ++MoveNumber;  // a move with no refusal before it ends nothing
    notices.Look(record);
    EXPECT_EQ(board.Lines, Lines{});
    ResetProgramState();
}

// A king's capture is told once, until a new game takes the notices away.
// The record is taken afresh from the position at each look.
TEST(GameNotices, ATakenKingIsToldUntilANewGame) {
    ResetProgramState();
    Board board;
    GameNotices notices(board);
    GameRecord record;
    notices.Look(record);  // before start-up: nothing recorded, no kings taken
    PlaceInitialPieces();
    record.Start();
    notices.Look(record);
    EXPECT_EQ(board.Lines, Lines{});

    const int kingSlot = 13;  // e1 and e8
    ASSERT_EQ(GamePieces[WhiteSide][kingSlot].Kind, King);
    GamePieces[BlackSide][kingSlot].Kind = Captured;
    GamePieces[BlackSide][kingSlot].X = -1;
    record.Start();
    notices.Look(record);
    notices.Look(record);
    EXPECT_EQ(board.Lines, Lines{"show Black's king has been taken (F2: new game)"});

    GamePieces[WhiteSide][kingSlot].Kind = Captured;
    record.Start();
    notices.Look(record);
    EXPECT_EQ(board.Lines.back(), "show both kings have been taken (F2: new game)");

    board.Lines.clear();
    notices.NewGame();
    EXPECT_EQ(board.Lines, (Lines{"show ", "flash 0 "}));
    ResetProgramState();
    PlaceInitialPieces();
    GamePieces[WhiteSide][kingSlot].Kind = Captured;
    record.Start();
    board.Lines.clear();
    notices.Look(record);
    EXPECT_EQ(board.Lines, Lines{"show your king has been taken (F2: new game)"});
    ResetProgramState();
}

}  // namespace
