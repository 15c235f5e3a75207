// The computer's turn: White's move shown, the search, Black's move played.
#include "play/computer_move.h"

#include "engine/search.h"
#include "platform/graphics.h"
#include "platform/speaker.h"
#include "screen/comments.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "state/position.h"

namespace {

// ShowWhiteMove draws the White piece just moved and its "White:" line, and
// swaps the prompt for "My Move...Thinking".
void ShowWhiteMove() {
    const PieceRecord& moved = GamePieces[WhiteSide][SelectedSlot];
    DrawPiece(moved.X, moved.Y, moved.Kind, WhiteGlyph);
    SetColor(Black);
    OutTextXY(480, 207, WhiteMoveText.Chars);
    BuildMoveLine(WhiteMoveText, moved.Kind, PlayerFromX, PlayerFromY, CursorX, CursorY,
                  PlayerCaptured);
    SetColor(White);
    OutTextXY(480, 207, WhiteMoveText.Chars);
    SetColor(Black);
    DrawMessage(ChoosePieceMessage);
    SetColor(Blue);
    DrawMessage(ThinkingMessage);
}

// PlayBlackMove commits BestLine[1] into GamePieces and onto the screen, or,
// when Black had no move at all, shows an empty "Black:" line.
void PlayBlackMove(bool pass) {
    SetColor(Black);
    SetFillStyle(EmptyFill, LightGray);  // clears to the background, also when nothing was recorded
    Bar(470, 242, 610, 263);
    OutTextXY(480, 238, BlackMoveText.Chars);
    if (pass) {
        BlackMoveText.Chars[0] = '\0';
        SetColor(Blue);
        OutTextXY(480, 238, BlackMoveText.Chars);
    } else {
        const LineMove& line = BestLine[1];
        PieceRecord& mover = GamePieces[BlackSide][line.Slot];
        BuildMoveLine(BlackMoveText, mover.Kind, mover.X, mover.Y, line.ToX, line.ToY,
                      line.Capture);
        SetColor(Blue);
        OutTextXY(480, 238, BlackMoveText.Chars);
        if (line.Capture) {
            PieceRecord& taken = GamePieces[WhiteSide][line.CapturedSlot];
            Sound(800);
            DrawPiece(taken.X, taken.Y, taken.Kind, EraseGlyph);
            taken.Kind = Captured;
            taken.X = -1;
            Delay(30);
            NoSound();
        }
        DrawPiece(mover.X, mover.Y, mover.Kind, EraseGlyph);
        mover.X = line.ToX;
        mover.Y = line.ToY;
        DrawPiece(line.ToX, line.ToY, mover.Kind, BlackGlyph);
    }
    SetColor(Black);
    DrawMessage(ThinkingMessage);
    SetColor(Green);
    DrawMessage(ChoosePieceMessage);
}

}  // namespace

void ComputerMove() {
    ShowWhiteMove();
    // The panel is redrawn at each improvement of the search, but shown
    // only once it ends: only its last drawing is made.
    HoldComments();
    const bool moved = SearchRoot();
    ReleaseComments();
    PlayBlackMove(!moved);
}
