#include "state/position.h"

#include <initializer_list>

ProgramState State;

namespace {

// SetBorder: OffBoard in every cell but the 64 squares, which are empty, in
// the Board and in the two boards kept beside the saved tables (only their
// squares are ever written, so they would otherwise read past the edge as empty).
// Nothing else ever writes a border.
void SetBorder() {
    for (BoardGrid* grid : {&Board, &ReplySaveBoard, &FollowUpSaveBoard}) {
        for (BoardCode& cell : grid->Cells) cell = OffBoard;
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y) (*grid)[x][y] = 0;
    }
}

// The border must hold OffBoard before the first square test, even in a
// program that never calls ResetProgramState.
[[maybe_unused]] const bool BorderReady = (SetBorder(), true);

}  // namespace

const char* const PieceLetters[7] = {" ", " ", "H", "R", "B", "Q", "K"};
const int16_t BackRankKinds[9] = {0, Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};

void ResetProgramState() {
    State = ProgramState{};
    SetBorder();
}

void PlaceInitialPieces() {
    for (int s = 1; s <= 2; ++s) {
        for (int i = 1; i <= 8; ++i) {
            GamePieces[s][i].Kind = Pawn;
            GamePieces[s][i].X = static_cast<int16_t>(i);
            GamePieces[s][i].Y = static_cast<int16_t>(5 * s - 3);
        }
    }
    for (int i = 9; i <= 16; ++i) {
        for (int s = 1; s <= 2; ++s) {
            GamePieces[s][i].X = static_cast<int16_t>(i - 8);
            GamePieces[s][i].Y = static_cast<int16_t>(7 * s - 6);
            GamePieces[s][i].Kind = BackRankKinds[i - 8];
        }
    }
}

namespace {

void BuildBoard(const PieceTable& source) {
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) Board[x][y] = 0;
    for (int i = 1; i <= 16; ++i) {
        for (int s = WhiteSide; s <= BlackSide; ++s) {
            const PieceRecord& piece = source[s][i];
            if (piece.Kind > 0)
                Board[piece.X][piece.Y] = static_cast<BoardCode>(piece.Kind + 10 * (s - 1));
        }
    }
}

}  // namespace

void BuildGameBoard() {
    BuildBoard(GamePieces);
}

void BuildSearchBoard() {
    BuildBoard(SearchPieces);
}

int FindGameSlot(int side, int x, int y) {
    int slot = 1;
    while (slot < 17 && !(GamePieces[side][slot].X == x && GamePieces[side][slot].Y == y)) ++slot;
    return slot;
}
