#include "turn_snapshot.h"

#include <cstring>

namespace {

void CopyText(ShortText& out, const char* text) {
    // strncpy writes no terminator when the text has TextCapacity characters or more, so the next
    // line ends it; Chars must hold TextCapacity + 1.
    std::strncpy(out.Chars, text, TextCapacity);
    out.Chars[TextCapacity] = '\0';
}

}  // namespace

void RestoreTurn(const TurnSnapshot& turn) {
    for (int slot = 1; slot <= 16; ++slot) {
        GamePieces[WhiteSide][slot] = turn.White.Slots[slot - 1];
        GamePieces[BlackSide][slot] = turn.Black.Slots[slot - 1];
    }
    SelectedSlot = turn.SelectedSlot;
    CursorX = turn.CursorX;
    CursorY = turn.CursorY;
    PlayerFromX = turn.PlayerFromX;
    PlayerFromY = turn.PlayerFromY;
    PlayerCaptured = turn.PlayerCaptured;
    MoveNumber = turn.MoveNumber;
    for (int i = 1; i <= 3; ++i) BestLine[i] = turn.BestLine[i - 1];
    CopyText(WhiteMoveText, turn.WhiteMoveText);
    CopyText(BlackMoveText, turn.BlackMoveText);
}
