// The player's move: refuse, check against the piece's rule, or play it.
#include "play/player_move.h"

#include <cstdlib>

#include "platform/graphics.h"
#include "platform/speaker.h"
#include "play/computer_move.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "state/position.h"

namespace {

bool Occupied(int x, int y) {
    return FindGameSlot(WhiteSide, x, y) < 17 || FindGameSlot(BlackSide, x, y) < 17;
}

// PathClear: no piece of either side in GamePieces strictly between the two
// squares, which lie on one file, rank or diagonal.
bool PathClear(int fromX, int fromY, int toX, int toY) {
    const int stepX = (toX > fromX) - (toX < fromX);
    const int stepY = (toY > fromY) - (toY < fromY);
    for (int x = fromX + stepX, y = fromY + stepY; x != toX || y != toY; x += stepX, y += stepY)
        if (Occupied(x, y)) return false;
    return true;
}

bool RookRule(const PieceRecord& piece, int toX, int toY) {
    return (toX == piece.X || toY == piece.Y) && PathClear(piece.X, piece.Y, toX, toY);
}

bool BishopRule(const PieceRecord& piece, int toX, int toY) {
    return std::abs(toX - piece.X) == std::abs(toY - piece.Y) &&
           PathClear(piece.X, piece.Y, toX, toY);
}

// Legal decides the move of `piece` to (toX, toY) by its kind's rule.
bool Legal(const PieceRecord& piece, int toX, int toY) {
    const int dx = toX - piece.X, dy = toY - piece.Y;
    switch (piece.Kind) {
        case Pawn:
            BuildGameBoard();
            return (dx == 0 && dy == 1 && Board[toX][toY] == 0) ||
                   (dx == 0 && dy == 2 && piece.Y == 2 && Board[piece.X][3] == 0 &&
                    Board[piece.X][4] == 0) ||
                   ((dx == 1 || dx == -1) && dy == 1 && Board[toX][toY] > 10);
        case Knight:
            return (std::abs(dx) == 2 && std::abs(dy) == 1) ||
                   (std::abs(dx) == 1 && std::abs(dy) == 2);
        case Rook:
            return RookRule(piece, toX, toY);
        case Bishop:
            return BishopRule(piece, toX, toY);
        case Queen:
            return RookRule(piece, toX, toY) || BishopRule(piece, toX, toY);
        case King:
            return std::abs(dx) <= 1 && std::abs(dy) <= 1;
        default:
            return false;
    }
}

// ShowRefusal draws a message, sounds its tone and erases the message again.
void ShowRefusal(const PanelMessage& refusal, int colour, int hz, int ms) {
    SetColor(colour);
    DrawMessage(refusal);
    Sound(hz);
    Delay(ms);
    NoSound();
    SetColor(Black);
    DrawMessage(refusal);
}

void ShowChooseAPiece() {
    SetColor(Green);
    DrawMessage(ChoosePieceMessage);
}

// PlayLegalMove takes a Black piece on the destination and moves the
// selected piece there.
void PlayLegalMove(PieceRecord& piece) {
    PlayerCaptured = false;
    BuildGameBoard();
    if (Board[CursorX][CursorY] > 10) {
        PlayerCaptured = true;
        Sound(1200);
        PieceRecord& taken = GamePieces[BlackSide][FindGameSlot(BlackSide, CursorX, CursorY)];
        DrawPiece(taken.X, taken.Y, taken.Kind, EraseGlyph);
        taken.Kind = Captured;
        taken.X = -1;
        Delay(40);
        NoSound();
    }
    Sound(700);
    InputMode = MoveHandled;
    ++MoveNumber;
    DrawPiece(piece.X, piece.Y, piece.Kind, EraseGlyph);
    piece.X = CursorX;
    piece.Y = CursorY;
    Delay(50);
    NoSound();
    ShowChooseAPiece();
}

}  // namespace

bool WhiteMoveAllowed(int slot, int toX, int toY) {
    return FindGameSlot(WhiteSide, toX, toY) == 17 && Legal(GamePieces[WhiteSide][slot], toX, toY);
}

void PlayerMove() {
    SetColor(Black);
    DrawMessage(ChooseFieldMessage);
    PieceRecord& piece = GamePieces[WhiteSide][SelectedSlot];

    if (FindGameSlot(WhiteSide, CursorX, CursorY) < 17) {
        ShowRefusal(OwnPieceMessage, Red, 1000, 100);
        DrawPiece(piece.X, piece.Y, piece.Kind, WhiteGlyph);
        ShowChooseAPiece();
        InputMode = MoveHandled;
    } else {
        PlayerFromX = piece.X;
        PlayerFromY = piece.Y;
        if (Legal(piece, CursorX, CursorY)) {
            PlayLegalMove(piece);
            ComputerMove();
        } else {
            ShowRefusal(IllegalMoveMessage, LightMagenta, 450, 150);
            ShowChooseAPiece();
            InputMode = ChoosingPiece;
        }
    }
    // Off the highlight, or the moved piece once more after the computer's turn.
    DrawPiece(piece.X, piece.Y, piece.Kind, WhiteGlyph);
}
