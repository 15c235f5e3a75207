// The page's read-only view of the game position.
#include "app/web/game_view.h"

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

// After the computer's turn the search's working position is still the one
// before its move (the commit changes the game position alone), so the
// piece of the line played stands on its origin there; it stands on the
// same square in both when the computer had no move.
int TorvelViewBlackMove() {
    if (MoveNumber == 0) return 0;
    const LineMove& line = BestLine[1];
    if (line.Slot < 1 || line.Slot > 16) return 0;
    const PieceRecord& before = SearchPieces[BlackSide][line.Slot];
    const PieceRecord& after = GamePieces[BlackSide][line.Slot];
    if ((before.X == after.X && before.Y == after.Y) || after.X != line.ToX ||
        after.Y != line.ToY) {
        return 0;
    }
    const int taken = line.Capture ? KindOfSlot(line.CapturedSlot) : 0;
    return SquareNumber(before.X, before.Y) + 100 * SquareNumber(line.ToX, line.ToY) +
           10000 * taken;
}
