#include "game/position.h"

ProgramState State;

namespace {

void SetBorder() {
    for (auto& column : State.Board.Cells)
        for (BoardCode& cell : column) cell = OffBoard;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) State.Board[x][y] = 0;
}

// The border must hold OffBoard before the first square test, even in a
// program that never calls ResetProgramState.
[[maybe_unused]] const bool BorderReady = (SetBorder(), true);

void BuildBoard(const PieceTable& source) {
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) Board[x][y] = 0;
    for (int i = 1; i <= 16; ++i) {
        for (int s = 1; s <= 2; ++s) {
            const PieceRecord& r = source[s][i];
            // Kind 0 exists only in the all-zero records before the pieces are
            // placed; such a record would write code 0 or 10 at (0, 0), into the
            // border. Skipping it changes no square of the board.
            if (r.Kind > 0) Board[r.X][r.Y] = static_cast<BoardCode>(r.Kind + 10 * (s - 1));
        }
    }
}

}  // namespace

const char* const PieceLetters[7] = {" ", " ", "H", "R", "B", "Q", "K"};
const int16_t BackRankKinds[9] = {0, Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};
const Real PieceValues[7] = {0.0, 1.0, 3.1, 5.5, 3.0, 9.5, 150.0};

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

void BuildGameBoard() { BuildBoard(GamePieces); }

void BuildSearchBoard() { BuildBoard(SearchPieces); }
