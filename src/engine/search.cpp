// Temporary: until the search exists the computer only shows White's move.
#include "engine/search.h"

#include "game/position.h"
#include "screen/glyphs.h"

void SearchThirdPly() {}
void SearchReplies() {}

void ComputerMove() {
    const PieceRecord& moved = GamePieces[WhiteSide][SelectedSlot];
    DrawPiece(moved.X, moved.Y, moved.Kind, 1);
}
