// Piece glyphs: solid one-colour silhouettes drawn into a square.
#pragma once

#include <cstdint>

// DrawPiece's colour codes: the glyph in the square's own colour (which
// erases it), in White (a White piece), in Blue (a Black piece), or in
// LightMagenta (the chosen piece; so is every other code).
constexpr int16_t EraseGlyph = 0, WhiteGlyph = 1, BlackGlyph = 2, ChosenGlyph = 3;

// DrawPiece draws the glyph of `kind` on square (x, y) in the colour of
// `colourCode`. A kind outside 1..6 draws nothing. It leaves the drawing
// colour and the solid fill in that colour.
void DrawPiece(int16_t x, int16_t y, int16_t kind, int16_t colourCode);
