// The fixed picture: title banner, COMMENTS panel and board, drawn once at start-up.
#pragma once

// DrawTitleAndPanel paints the background, the title banner and the panel's
// frame and labels; it leaves the triplex font at size 2 for DrawBoard.
void DrawTitleAndPanel();
// DrawBoard paints the board frame, the 64 squares, the file letters and rank digits.
void DrawBoard();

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
