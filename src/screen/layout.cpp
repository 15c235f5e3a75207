// The fixed picture of the game, drawn once at start-up.
#include "screen/layout.h"

#include "platform/graphics.h"

void DrawTitleAndPanel() {
    SetBkColor(LightGray);
    ClearDevice();

    // The title banner over its cyan shadow, 15 pixels to the right and below.
    SetFillStyle(SolidFill, Cyan);
    Bar(115, 25, 515, 115);
    SetFillStyle(SolidFill, Green);
    Bar(100, 20, 500, 100);
    SetTextStyle(TriplexFont, HorizDir, 5);
    SetColor(Blue);
    OutTextXY(155, 35, "TORVEL 1.0");
    SetColor(White);
    OutTextXY(154, 34, "TORVEL 1.0");

    // The panel's frame and rows. The fourth outline is the message row's
    // inner one, given with its corners swapped.
    SetColor(Brown);
    Rectangle(PanelLeft, 140, 620, 450);
    Rectangle(PanelLeft, 172, 620, 203);
    Rectangle(402, 205, 618, 265);
    Rectangle(402, 203, 618, 172);
    Rectangle(402, 267, 618, 292);
    Rectangle(402, 294, 618, 319);
    Rectangle(402, 321, 618, 346);
    Rectangle(402, 348, 618, 448);

    // The header strip, then the gutters around the lower boxes.
    SetFillStyle(SolidFill, Cyan);
    FloodFill(401, 171, Brown);
    FloodFill(401, 271, Brown);
    // The two columns between the message row's outlines.
    SetFillStyle(SolidFill, LightRed);
    FloodFill(401, 200, Brown);
    FloodFill(619, 200, Brown);

    SetColor(Yellow);
    SetTextStyle(TriplexFont, HorizDir, 2);
    OutTextXY(405, 144, "     COMMENTS:");
    SetColor(White);
    OutTextXY(405, 207, WhiteLabel);
    SetColor(Blue);
    OutTextXY(405, 237, BlackLabel);
    SetColor(LightRed);
    OutTextXY(405, 267, ValueLabel);
    OutTextXY(405, 294, ExpValueLabel);
    OutTextXY(405, 321, PerfectMoveLabel);
    SetColor(White);
    OutTextXY(405, 350, "Movement:");
    OutTextXY(415, 375, "1.");
    OutTextXY(415, 395, "2.");
    OutTextXY(415, 415, "3.");
}

void DrawMessage(const PanelMessage& message) {
    OutTextXY(message.X, MessageRowY, message.Text);
}

namespace {

// DrawSquare paints square (x, y) as a solid bar in its colour.
void DrawSquare(int x, int y) {
    SetFillStyle(SolidFill, (x + y) % 2 == 0 ? Brown : Yellow);
    Bar(SquareLeft(x), SquareTop(y), SquareLeft(x) + SquareSize - 1, SquareTop(y) + SquareSize - 1);
}

}  // namespace

void DrawBoard() {
    SetColor(Brown);
    for (int i = 0; i <= 5; ++i) Rectangle(25 + i, 125 + i, 355 - i, 455 - i);
    SetColor(Yellow);
    Rectangle(27, 127, 353, 453);

    // By pairs of ranks from the top, the upper rank of each pair first.
    for (int upper = 8; upper >= 2; upper -= 2) {
        for (int x = 1; x <= 8; ++x) DrawSquare(x, upper);
        for (int x = 1; x <= 8; ++x) DrawSquare(x, upper - 1);
    }

    // In the text style DrawTitleAndPanel left: file letters, then rank digits.
    SetColor(Blue);
    char label[2] = {0, 0};
    for (int i = 1; i <= 8; ++i) {
        label[0] = static_cast<char>(64 + i);
        OutTextXY(40 * i, 452, label);
    }
    for (int i = 1; i <= 8; ++i) {
        label[0] = static_cast<char>(57 - i);
        OutTextXY(360, 40 * i + 95, label);
    }
}
