// The COMMENTS panel's variable part (expected line, "Exp. Value:", "Value:",
// "Perfect Move:") and the move notation that every move text uses. What the
// figures show is the engine's: it records RootBest and scores the game
// position into EvalScore before it has the panel drawn (ShowComments).
#include "screen/comments.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/number_text.h"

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

namespace {

// The panel's texts, in the order they are drawn.
struct PanelTexts {
    ShortText FirstRow, RootMove, SecondRow, Reply, FollowUp, ThirdRow, Expected, Value, Perfect;
};

// How a pass over the panel treats it: drawn and told to the observer, as
// every drawing is; told only, the drawing left to a later pass; drawn only,
// its texts told already.
enum class PanelPass { DrawnAndTold, ToldOnly, DrawnOnly };

// PassOverPanel makes every call of the panel's drawing in its order, the
// settings in every pass, so that the graphics state and what the observer
// is told are those of the drawing itself.
void PassOverPanel(const PanelTexts& t, PanelPass pass) {
    GameObserver* observer = CurrentObserver();
    if (pass == PanelPass::DrawnOnly) UseBackend(&CurrentBackend(), nullptr);
    const auto bar = [&](int x1, int y1, int x2, int y2) {
        if (pass != PanelPass::ToldOnly) Bar(x1, y1, x2, y2);
    };
    const auto text = [&](int x, int y, const ShortText& shown) {
        if (pass != PanelPass::ToldOnly)
            OutTextXY(x, y, shown.Chars);
        else if (observer != nullptr)
            observer->TextDrawn(x, y, Graphics().DrawColour, Graphics().TextSize, shown.Chars);
    };
    SetFillStyle(EmptyFill, LightGreen);
    SetColor(White);
    bar(415, 375, 617, 447);
    text(415, 375, t.FirstRow);
    text(520, 375, t.RootMove);
    text(415, 395, t.SecondRow);
    text(440, 395, t.Reply);
    text(520, 395, t.FollowUp);
    text(415, 415, t.ThirdRow);

    SetColor(LightRed);
    bar(520, 295, 616, 314);
    bar(520, 268, 616, 287);
    text(520, 294, t.Expected);
    text(520, 267, t.Value);

    SetFillStyle(EmptyFill, LightGray);
    bar(540, 322, 616, 345);
    SetTextStyle(TriplexFont, HorizDir, 1);
    text(545, 323, t.Perfect);
    SetTextStyle(TriplexFont, HorizDir, 2);
    if (pass == PanelPass::DrawnOnly) UseBackend(&CurrentBackend(), observer);
}

// A search redraws the panel at each improvement, and nothing is shown
// until it ends, so only the last drawing is ever seen: while the panel is
// held, each drawing is told to the observer (every text, as drawn) and
// kept, and the last one kept is drawn when the hold ends. That leaves the
// screen as drawing them all would, since the drawings of one search differ
// only in texts that lie inside the bars each drawing clears first: the
// moves (six characters) and "Exp. Value:" (at most LongestHeldValue); the
// numbered rows and "Value:" (MoveNumber and the game position, which the
// search does not change) are the same in all of them. A drawing with a
// longer value is drawn at once. The hold lasts one turn of the computer,
// within which nothing reads the screen, so it is no part of the game's state.
constexpr size_t LongestHeldValue = 8;  // "-1000.00", the value of no White reply
struct HeldPanel {
    bool Holding, Kept;
    PanelTexts Texts;
};
HeldPanel Held;

}  // namespace

void HoldComments() {
    Held.Holding = true;
    Held.Kept = false;
}

void ReleaseComments() {
    if (Held.Kept) PassOverPanel(Held.Texts, PanelPass::DrawnOnly);
    Held.Holding = Held.Kept = false;
}

void DrawComments() {
    PanelTexts t{};  // whole: the texts go into the game's state, past their ends too
    SetNumber(t.FirstRow, MoveNumber);
    Append(t.FirstRow, ".    ...");
    BuildRootMoveText(t.RootMove);
    SetNumber(t.SecondRow, MoveNumber + 1);
    Append(t.SecondRow, ".");
    BuildEntryText(t.Reply, WhiteSide, BestLine[2], BestLine[2].FromX, BestLine[2].FromY);
    BuildEntryText(t.FollowUp, BlackSide, BestLine[3], BestLine[3].FromX, BestLine[3].FromY);
    SetNumber(t.ThirdRow, MoveNumber + 2);
    Append(t.ThirdRow, ".    ...    ...");
    RealToText(RootBest, t.Expected.Chars, sizeof t.Expected.Chars);
    RealToText(EvalScore, t.Value.Chars, sizeof t.Value.Chars);
    BuildRootMoveText(t.Perfect);
    ScratchText = t.Value;  // the scratch text holds the last one built, as when built in it
    PerfectMoveText = t.Perfect;
    if (!Held.Holding || std::strlen(t.Expected.Chars) > LongestHeldValue) {
        // A drawing that cannot be held ends the hold of the one before: it
        // is drawn first, in its order.
        if (Held.Kept) PassOverPanel(Held.Texts, PanelPass::DrawnOnly);
        Held.Kept = false;
        PassOverPanel(t, PanelPass::DrawnAndTold);
        return;
    }
    PassOverPanel(t, PanelPass::ToldOnly);
    Held.Texts = t;
    Held.Kept = true;
}
