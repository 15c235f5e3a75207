// The stroked triplex font: glyph strokes from the Hershey Roman Triplex set,
// converted to program data at build time.
#pragma once

#include <cstdint>

struct StrokedGlyph {
    int8_t Left, Right;     // advance runs from Left to Right, in font units
    uint16_t First, Count;  // points in TriplexPoints
};

// A point (X, Y) in font units, or PenUp between strokes.
struct StrokePoint {
    int8_t X, Y;
};
constexpr int8_t PenUp = -128;

// Glyphs for character codes 32..127.
extern const StrokedGlyph TriplexGlyphs[96];
extern const StrokePoint TriplexPoints[];

// OutTextXYByStrokes draws a text as OutTextXY does, stroke by stroke, with
// none of the pixels OutTextXY keeps of the texts drawn last: the definition
// of its pixels, for the tests and the benchmarks' plain reference.
void OutTextXYByStrokes(int x, int y, const char* text);
