// The page's read-only view of the game position.
#include "app/web/game_view.h"

#include <cstring>

#include "state/position.h"

namespace {

int SquareNumber(int x, int y) {
    return 10 * x + y;
}

// KindOfSlot: a piece keeps its slot and its kind for the whole game, so a
// slot tells the kind even of a piece that has been taken.
int KindOfSlot(int slot) {
    return slot <= 8 ? Pawn : BackRankKinds[slot - 8];
}

}  // namespace

int TorvelViewSquare(int x, int y) {
    if (x < 1 || x > 8 || y < 1 || y > 8) return -1;
    // The game's pieces, not Board: that is a view the search leaves showing
    // positions of its own.
    for (int side = WhiteSide; side <= BlackSide; ++side) {
        const int slot = FindGameSlot(side, x, y);
        if (slot != 17) return GamePieces[side][slot].Kind + (side == BlackSide ? 10 : 0);
    }
    return 0;
}

int TorvelViewCursor() {
    return SquareNumber(CursorX, CursorY);
}

int TorvelViewChosen() {
    if (InputMode != ChoosingDestination) return 0;
    const PieceRecord& chosen = GamePieces[WhiteSide][SelectedSlot];
    return SquareNumber(chosen.X, chosen.Y);
}

int TorvelViewMoveNumber() {
    return MoveNumber;
}

// The game keeps the origin of its move only in the move's text: "12. HB8:C6"
// ends with the origin, ":" or "-" and the destination. The text is empty
// before the first move, and after a turn without a move.
int TorvelViewBlackMove() {
    const char* text = BlackMoveText.Chars;
    const size_t length = std::strlen(text);
    if (length < 5) return 0;
    const char* origin = text + length - 5;
    const LineMove& line = BestLine[1];
    const int taken = line.Capture ? KindOfSlot(line.CapturedSlot) : 0;
    return SquareNumber(origin[0] - 'A' + 1, origin[1] - '0') +
           100 * SquareNumber(line.ToX, line.ToY) + 10000 * taken;
}
