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

// The face as the game writes it, for whatever writes in it: its metrics,
// each character's glyph and advance, and the walk along a text's strokes.
namespace TriplexFace {

// A glyph's cell runs from CellTop to CellTop + CellHeight units, its top at
// a text's origin; a text of size s is drawn ScaleNumerator / ScaleDenominator
// (0.275) pixels a unit for each step of s.
constexpr int CellTop = -16, CellHeight = 32;
constexpr int ScaleNumerator = 11, ScaleDenominator = 40;

// GlyphFor: a character's glyph; those outside 32..127 are spaces.
inline const StrokedGlyph& GlyphFor(char c) {
    const auto code = static_cast<unsigned char>(c);
    return TriplexGlyphs[code >= 32 && code <= 127 ? code - 32 : 0];
}

// Advance: a text's width in units, the pen moved by each glyph's Right - Left.
inline int Advance(const char* text) {
    int units = 0;
    for (const char* c = text; *c != '\0'; ++c) units += GlyphFor(*c).Right - GlyphFor(*c).Left;
    return units;
}

// WalkStrokes calls segment(ax, ay, bx, by) for each straight piece of the
// text's strokes, in order, in units from the origin: x from the text's left
// edge, y down from the top of the cell.
template <class Segment>
void WalkStrokes(const char* text, Segment&& segment) {
    int pen = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const StrokedGlyph& glyph = GlyphFor(*c);
        bool down = false;
        int lastX = 0, lastY = 0;
        for (int i = 0; i < glyph.Count; ++i) {
            const StrokePoint& p = TriplexPoints[glyph.First + i];
            if (p.X == PenUp) {
                down = false;
                continue;
            }
            const int x = pen + p.X - glyph.Left, y = p.Y - CellTop;
            if (down) segment(lastX, lastY, x, y);
            down = true;
            lastX = x;
            lastY = y;
        }
        pen += glyph.Right - glyph.Left;
    }
}

}  // namespace TriplexFace

// OutTextXYByStrokes draws a text as OutTextXY does, stroke by stroke, with
// none of the pixels OutTextXY keeps of the texts drawn last: the definition
// of its pixels, for the tests and the benchmarks' plain reference.
void OutTextXYByStrokes(int x, int y, const char* text);
