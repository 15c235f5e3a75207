// The fixed picture: title banner, COMMENTS panel and board, drawn once at start-up.
#pragma once

// DrawTitleAndPanel paints the background, the title banner and the panel's
// frame and labels; it leaves the triplex font at size 2 for DrawBoard.
void DrawTitleAndPanel();
// DrawBoard paints the board frame, the 64 squares, the file letters and rank digits.
void DrawBoard();
