// Start-up and the selection loop: the program's entry and its only loop.
#include "game/main.h"

#include "game/player_move.h"
#include "game/position.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/speaker.h"
#include "screen/glyphs.h"
#include "screen/layout.h"

namespace {

constexpr uint8_t KeyUp = 72, KeyDown = 80, KeyLeft = 75, KeyRight = 77;
constexpr uint8_t KeyEnter = 13, KeyEsc = 27;

// DrawCursor outlines the cursor square one pixel inside its edge, in the current colour.
void DrawCursor() {
    Rectangle(40 * CursorX - 9, 451 - 40 * CursorY, 40 * CursorX + 28, 488 - 40 * CursorY);
}

void StartUp() {
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    Sound(600);
    Delay(80);
    NoSound();
    DrawTitleAndPanel();
    DrawBoard();
    MoveNumber = 0;
    CursorX = 1;
    CursorY = 2;
    PlaceInitialPieces();
    for (int side = WhiteSide; side <= BlackSide; ++side) {
        for (int slot = 1; slot <= 16; ++slot) {
            const PieceRecord& p = GamePieces[side][slot];
            DrawPiece(p.X, p.Y, p.Kind, static_cast<int16_t>(side));
        }
    }
    InputMode = 1;
    SetColor(Green);
    OutTextXY(435, 173, "Choose a Piece");
}

// ChoosePiece picks the White piece under the cursor, if there is one. The
// search runs in SelectedSlot itself and ends on slot 17, which finds nothing;
// the piece's Kind is not looked at (a captured piece's X is -1).
void ChoosePiece() {
    SelectedSlot = 1;
    while (SelectedSlot < 17 && !(GamePieces[WhiteSide][SelectedSlot].X == CursorX &&
                                  GamePieces[WhiteSide][SelectedSlot].Y == CursorY))
        ++SelectedSlot;
    if (SelectedSlot == 17) return;
    const PieceRecord& p = GamePieces[WhiteSide][SelectedSlot];
    DrawPiece(p.X, p.Y, p.Kind, 3);
    Sound(500);
    Delay(100);
    NoSound();
    InputMode = 2;
    SetColor(Black);
    OutTextXY(435, 173, "Choose a Piece");
    SetColor(Yellow);
    OutTextXY(405, 173, "Choose a Field to Go");
}

}  // namespace

void RunProgram() {
    StartUp();
    for (;;) {
        if (InputMode == 10) InputMode = 1;
        SetColor(InputMode == 1 ? Green : Cyan);
        DrawCursor();
        LastKey = ReadKey();
        // The square's top-left pixel always shows the square's colour.
        SetColor(GetPixel(40 * CursorX - 10, 450 - 40 * CursorY));
        DrawCursor();

        // Each test sees what the earlier ones left: the Enter handled by
        // PlayerMove reaches the choice of a piece too, which InputMode 10 blocks.
        if (LastKey == KeyUp && CursorY < 8) ++CursorY;
        if (LastKey == KeyDown && CursorY > 1) --CursorY;
        if (LastKey == KeyLeft && CursorX > 1) --CursorX;
        if (LastKey == KeyRight && CursorX < 8) ++CursorX;
        if (LastKey == KeyEnter && InputMode == 2) PlayerMove();
        if (LastKey == KeyEsc) Halt(0);
        if (LastKey == KeyEnter && InputMode == 1) ChoosePiece();
    }
}
