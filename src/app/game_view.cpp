// The page's read-only view of the game position.
#include "app/game_view.h"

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

// BlackMoveSquares reads the squares of the computer's last move. The game
// keeps its origin only in the move's text ("12. HB8:C6": letter, origin,
// ":" or "-", destination, at the end); its destination is the recorded
// move's. False when there is no move: none made yet, or none to make.
bool BlackMoveSquares(int& from, int& to) {
    const char* text = BlackMoveText.Chars;
    const size_t length = std::strlen(text);
    if (length < 5) return false;
    const char* move = text + length - 5;
    const int fromX = move[0] - 'A' + 1, fromY = move[1] - '0';
    const LineMove& line = BestLine[1];
    if (fromX < 1 || fromX > 8 || fromY < 1 || fromY > 8) return false;
    if (move[3] - 'A' + 1 != line.ToX || move[4] - '0' != line.ToY) return false;
    from = SquareNumber(fromX, fromY);
    to = SquareNumber(line.ToX, line.ToY);
    return true;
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

int TorvelViewBlackFrom() {
    int from = 0, to = 0;
    return BlackMoveSquares(from, to) ? from : 0;
}

int TorvelViewBlackTo() {
    int from = 0, to = 0;
    return BlackMoveSquares(from, to) ? to : 0;
}

int TorvelViewBlackTaken() {
    int from = 0, to = 0;
    if (!BlackMoveSquares(from, to) || !BestLine[1].Capture) return 0;
    return KindOfSlot(BestLine[1].CapturedSlot);
}
