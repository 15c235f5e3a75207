// The COMMENTS panel's variable part (expected line, "Exp. Value:", "Value:",
// "Perfect Move:") and the move notation that every move text uses. What the
// figures show is the engine's: it records RootBest and scores the game
// position into EvalScore before it has the panel drawn (ShowComments).
#include "screen/comments.h"

#include "platform/graphics.h"
#include "platform/number_text.h"
#include "screen/layout.h"

namespace {

// Append adds `text` to `out`, cutting the result to the texts' capacity.
void Append(ShortText& out, const char* text) {
    int length = 0;
    while (out.Chars[length] != '\0') ++length;
    while (*text != '\0' && length < TextCapacity) out.Chars[length++] = *text++;
    out.Chars[length] = '\0';
}

// SetNumber makes `out` the decimal text of `value`.
void SetNumber(ShortText& out, int value) {
    IntToText(value, out.Chars, sizeof out.Chars);
}

// BuildEntryText writes the move text of a BestLine entry; the kind comes
// from the game position.
void BuildEntryText(ShortText& out, int side, const LineMove& entry, int fromX, int fromY) {
    BuildMoveText(out, GamePieces[side][entry.Slot].Kind, fromX, fromY, entry.ToX, entry.ToY,
                  entry.Capture);
}

// BuildRootMoveText writes entry 1's move text; the root move starts from
// its piece's square in the game position.
void BuildRootMoveText(ShortText& out) {
    const PieceRecord& mover = GamePieces[BlackSide][BestLine[1].Slot];
    BuildEntryText(out, BlackSide, BestLine[1], mover.X, mover.Y);
}

}  // namespace

void BuildMoveText(ShortText& out, int kind, int fromX, int fromY, int toX, int toY, bool capture) {
    // A kind outside 1..6 (a piece captured since an earlier search named it)
    // gets a blank, so that the text keeps its six characters.
    out.Chars[0] = (kind >= 1 && kind <= 6) ? PieceLetters[kind][0] : ' ';
    out.Chars[1] = static_cast<char>(64 + fromX);
    out.Chars[2] = static_cast<char>(48 + fromY);
    out.Chars[3] = capture ? ':' : '-';
    out.Chars[4] = static_cast<char>(64 + toX);
    out.Chars[5] = static_cast<char>(48 + toY);
    out.Chars[6] = '\0';
}

void BuildMoveLine(ShortText& out, int kind, int fromX, int fromY, int toX, int toY, bool capture) {
    ShortText move;
    BuildMoveText(move, kind, fromX, fromY, toX, toY, capture);
    SetNumber(out, MoveNumber);
    Append(out, capture ? "." : ". ");
    Append(out, move.Chars);
}

void DrawComments() {
    SetFillStyle(EmptyFill, LightGreen);
    SetColor(White);
    Bar(MovementLeft, MovementRowY[0], 617, 447);

    SetNumber(ScratchText, MoveNumber);
    Append(ScratchText, ".    ...");
    OutTextXY(MovementLeft, MovementRowY[0], ScratchText.Chars);
    BuildRootMoveText(ScratchText);
    ShownLineText[0] = ScratchText;
    OutTextXY(MovementMoveX, MovementRowY[0], ScratchText.Chars);

    SetNumber(ScratchText, MoveNumber + 1);
    Append(ScratchText, ".");
    OutTextXY(MovementLeft, MovementRowY[1], ScratchText.Chars);
    BuildEntryText(ScratchText, WhiteSide, BestLine[2], BestLine[2].FromX, BestLine[2].FromY);
    ShownLineText[1] = ScratchText;
    OutTextXY(MovementReplyX, MovementRowY[1], ScratchText.Chars);
    BuildEntryText(ScratchText, BlackSide, BestLine[3], BestLine[3].FromX, BestLine[3].FromY);
    ShownLineText[2] = ScratchText;
    OutTextXY(MovementMoveX, MovementRowY[1], ScratchText.Chars);

    SetNumber(ScratchText, MoveNumber + 2);
    Append(ScratchText, ".    ...    ...");
    OutTextXY(MovementLeft, MovementRowY[2], ScratchText.Chars);

    SetColor(LightRed);
    Bar(ValueX, 295, 616, 314);
    Bar(ValueX, 268, 616, 287);
    RealToText(RootBest, ScratchText.Chars, sizeof ScratchText.Chars);
    ShownExpValueText = ScratchText;
    OutTextXY(ValueX, ExpValueY, ScratchText.Chars);
    RealToText(EvalScore, ScratchText.Chars, sizeof ScratchText.Chars);
    ShownValueText = ScratchText;
    OutTextXY(ValueX, ValueY, ScratchText.Chars);

    BuildRootMoveText(PerfectMoveText);
    SetFillStyle(EmptyFill, LightGray);
    Bar(540, 322, 616, 345);
    SetTextStyle(TriplexFont, HorizDir, 1);
    OutTextXY(PerfectMoveX, PerfectMoveY, PerfectMoveText.Chars);
    SetTextStyle(TriplexFont, HorizDir, 2);
}
