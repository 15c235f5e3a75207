// Start-up and the selection loop: the program's entry and its only loop.
#include "play/program.h"

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/speaker.h"
#include "play/click_keys.h"
#include "play/player_move.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "state/position.h"

namespace {

// DrawCursor outlines the cursor square one pixel inside its edge, in the current colour.
void DrawCursor() {
    const int left = SquareLeft(CursorX), top = SquareTop(CursorY);
    Rectangle(left + 1, top + 1, left + SquareSize - 2, top + SquareSize - 2);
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
            DrawPiece(p.X, p.Y, p.Kind, side == WhiteSide ? WhiteGlyph : BlackGlyph);
        }
    }
    InputMode = ChoosingPiece;
    SetColor(Green);
    DrawMessage(ChoosePieceMessage);
}

// ChoosePiece picks the White piece under the cursor, if there is one; slot
// 17 is the search's "nothing found".
void ChoosePiece() {
    SelectedSlot = static_cast<int16_t>(FindGameSlot(WhiteSide, CursorX, CursorY));
    if (SelectedSlot == 17) return;
    const PieceRecord& p = GamePieces[WhiteSide][SelectedSlot];
    DrawPiece(p.X, p.Y, p.Kind, ChosenGlyph);
    Sound(500);
    Delay(100);
    NoSound();
    InputMode = ChoosingDestination;
    SetColor(Black);
    DrawMessage(ChoosePieceMessage);
    SetColor(Yellow);
    DrawMessage(ChooseFieldMessage);
}

// SelectionLoop runs until Esc ends the program, or returns when the player
// asks for a new game.
void SelectionLoop() {
    for (;;) {
        if (InputMode == MoveHandled) InputMode = ChoosingPiece;
        SetColor(InputMode == ChoosingPiece ? Green : Cyan);
        DrawCursor();
        if (!ReadPlayerKey(LastKey)) return;
        // The square's top-left pixel always shows the square's colour.
        SetColor(GetPixel(SquareLeft(CursorX), SquareTop(CursorY)));
        DrawCursor();

        // Each test sees what the earlier ones left: the Enter handled by
        // PlayerMove reaches the choice of a piece too, which MoveHandled blocks.
        if (LastKey == KeyCode::Up && CursorY < 8) ++CursorY;
        if (LastKey == KeyCode::Down && CursorY > 1) --CursorY;
        if (LastKey == KeyCode::Left && CursorX > 1) --CursorX;
        if (LastKey == KeyCode::Right && CursorX < 8) ++CursorX;
        if (LastKey == KeyCode::Enter && InputMode == ChoosingDestination) PlayerMove();
        if (LastKey == KeyCode::Esc) Halt(0);
        if (LastKey == KeyCode::Enter && InputMode == ChoosingPiece) ChoosePiece();
    }
}

}  // namespace

void RunProgram() {
    ResetClickKeys();
    for (;;) {
        StartUp();
        SelectionLoop();
        // A new game starts as the program did: everything back to zero, the
        // display kept open.
        ResetProgramState();
        ResetGraphics();
        ResetClickKeys();
    }
}
