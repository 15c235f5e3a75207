// The fixed picture: title banner, COMMENTS panel and board, drawn once at start-up.
#pragma once

// DrawTitleAndPanel paints the background, the title banner and the panel's
// frame and labels; it leaves the triplex font at size 2 for DrawBoard.
void DrawTitleAndPanel();
// DrawBoard paints the board frame, the 64 squares, the file letters and rank digits.
void DrawBoard();

// The COMMENTS panel's frame starts at x PanelLeft: the title, the board and
// its labels lie to the left of it.
constexpr int PanelLeft = 400;

// The labels of the panel's fields, each at the left of its row.
constexpr const char WhiteLabel[] = "White:", BlackLabel[] = "Black:", ValueLabel[] = "Value:",
                     ExpValueLabel[] = "Exp. Value:", PerfectMoveLabel[] = "Perfect Move:";

// The move lines: the last White move right of "White:", the computer's
// answer right of "Black:"; a new Black line is drawn over a cleared bar.
constexpr int MoveLineX = 480, WhiteLineY = 207, BlackLineY = 238;
constexpr int BlackLineClearLeft = 470, BlackLineClearTop = 242, BlackLineClearRight = 610,
              BlackLineClearBottom = 263;

// The comments: "Value:" and "Exp. Value:" right of their labels, each over a
// cleared bar; the expected line under "Movement:", its three rows numbered
// from the move just played, the moves at MovementMoveX (Black) and
// MovementReplyX (White's reply); "Perfect Move:" in the small size.
constexpr int ValueX = 520, ValueY = 267, ExpValueY = 294;
constexpr int MovementLeft = 415, MovementRowY[3] = {375, 395, 415}, MovementReplyX = 440,
              MovementMoveX = 520;
constexpr int PerfectMoveX = 545, PerfectMoveY = 323;

// The panel's message row: each message tells the player what happens next,
// drawn at its own left edge at the row's height, and erased by drawing it
// again in black.
constexpr int MessageRowY = 173;
struct PanelMessage {
    int X;
    const char* Text;
};
constexpr PanelMessage ChoosePieceMessage{435, "Choose a Piece"};
constexpr PanelMessage ChooseFieldMessage{405, "Choose a Field to Go"};
constexpr PanelMessage ThinkingMessage{410, "My Move...Thinking"};
// The refusals of a move.
constexpr PanelMessage OwnPieceMessage{405, "Cant Take your Own"};
constexpr PanelMessage IllegalMoveMessage{435, "Illegal Move"};

// DrawMessage draws a message of the row in the colour in force.
void DrawMessage(const PanelMessage& message);

// Square (x, y), file x and rank y 1..8, covers the 40 x 40 pixels from
// (SquareLeft(x), SquareTop(y)): file a on the left, rank 1 at the bottom, so
// the board spans x 30..349 and y 130..449. The top-left pixel keeps the
// square's colour for the whole game: nothing else is ever drawn on it.
constexpr int SquareSize = 40;
constexpr int SquareLeft(int x) {
    return 40 * x - 10;
}
constexpr int SquareTop(int y) {
    return 450 - 40 * y;
}

// FileAt and RankAt invert SquareLeft and SquareTop: the file (rank) 1..8 of
// the squares whose column (row) holds pixel x (y), 0 when it lies off the board.
constexpr int FileAt(int x) {
    return x >= SquareLeft(1) && x < SquareLeft(8) + SquareSize ? (x + 10) / 40 : 0;
}
constexpr int RankAt(int y) {
    return y >= SquareTop(8) && y < SquareTop(1) + SquareSize ? (489 - y) / 40 : 0;
}
