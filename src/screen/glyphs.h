// Piece glyphs: solid one-colour silhouettes drawn into a square.
#pragma once

#include <cstdint>

// DrawPiece draws the glyph of `kind` on square (x, y): colourCode 1 in White,
// 2 in Blue, 0 in the square's own colour (erasing), anything else in
// LightMagenta (the chosen piece). A kind outside 1..6 draws nothing.
void DrawPiece(int16_t x, int16_t y, int16_t kind, int16_t colourCode);
