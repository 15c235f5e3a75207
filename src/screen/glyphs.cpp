// The six piece glyphs: outlines in one ink, then flood fills bounded by that ink.
#include "screen/glyphs.h"

#include "platform/graphics.h"
#include "screen/layout.h"
#include "state/position.h"

namespace {

// One step of a glyph, in square-relative coordinates (dx, dy).
enum class Op : uint8_t { Line, Rect, Ellipse, Circle, Fill, End };
struct Step {
    Op Kind;
    int8_t A, B, C, D;  // Line/Rect: two corners; Ellipse: centre, radii;
                        // Circle: centre, radius; Fill: seed
};

// Outlines first, in their order, then the fills, in theirs.
// The tables keep one step a line, as the glyphs are listed.
// clang-format off
constexpr Step PawnGlyph[] = {
    {Op::Line, 8, 35, 32, 35},    // the foot
    {Op::Line, 8, 35, 16, 30},
    {Op::Line, 24, 30, 32, 35},
    {Op::Line, 18, 20, 16, 30},
    {Op::Line, 24, 30, 22, 20},
    {Op::Ellipse, 20, 19, 7, 2},  // the collar
    {Op::Circle, 20, 14, 4, 0},  // the head
    {Op::Fill, 20, 14, 0, 0},
    {Op::Fill, 20, 19, 0, 0},
    {Op::Fill, 20, 29, 0, 0},
    {Op::End, 0, 0, 0, 0},
};

constexpr Step KnightGlyph[] = {
    {Op::Rect, 8, 35, 32, 32},  // the base
    {Op::Line, 28, 32, 26, 16},
    {Op::Line, 22, 10, 26, 16},
    {Op::Line, 22, 10, 21, 13},
    {Op::Line, 21, 13, 17, 14},
    {Op::Line, 10, 16, 17, 14},
    {Op::Line, 10, 16, 9, 22},
    {Op::Line, 12, 23, 9, 22},
    {Op::Line, 12, 23, 17, 22},
    {Op::Line, 19, 24, 17, 22},
    {Op::Line, 19, 24, 13, 32},
    {Op::Fill, 20, 19, 0, 0},   // head and neck
    {Op::Fill, 20, 33, 0, 0},   // the base
    {Op::End, 0, 0, 0, 0},
};

constexpr Step RookGlyph[] = {
    {Op::Rect, 8, 35, 32, 30},   // the base
    {Op::Rect, 12, 10, 28, 15},  // the top
    {Op::Line, 13, 30, 15, 20},
    {Op::Line, 15, 15, 15, 20},
    {Op::Line, 27, 30, 25, 20},
    {Op::Line, 25, 15, 25, 20},
    {Op::Fill, 20, 14, 0, 0},
    {Op::Fill, 20, 19, 0, 0},
    {Op::Fill, 20, 32, 0, 0},
    {Op::End, 0, 0, 0, 0},
};

constexpr Step BishopGlyph[] = {
    {Op::Rect, 10, 35, 30, 32},   // the base
    {Op::Line, 14, 32, 16, 22},
    {Op::Line, 26, 32, 24, 22},
    {Op::Ellipse, 20, 21, 6, 2},  // the collar
    {Op::Ellipse, 20, 14, 4, 5},  // the head
    {Op::Ellipse, 20, 8, 1, 1},   // the knob
    {Op::Fill, 20, 8, 0, 0},
    {Op::Fill, 20, 14, 0, 0},
    {Op::Fill, 20, 21, 0, 0},
    {Op::Fill, 20, 31, 0, 0},
    {Op::Fill, 20, 33, 0, 0},
    {Op::End, 0, 0, 0, 0},
};

constexpr Step QueenGlyph[] = {
    {Op::Rect, 8, 35, 32, 30},  // the base
    {Op::Line, 11, 30, 7, 12},
    {Op::Line, 12, 19, 7, 12},
    {Op::Line, 12, 19, 16, 12},
    {Op::Line, 20, 19, 16, 12},
    {Op::Line, 20, 19, 24, 12},
    {Op::Line, 28, 19, 24, 12},
    {Op::Line, 28, 19, 33, 12},
    {Op::Line, 29, 30, 33, 12},
    {Op::Fill, 20, 21, 0, 0},   // the body with its crown points
    {Op::Fill, 20, 33, 0, 0},   // the base
    {Op::End, 0, 0, 0, 0},
};

constexpr Step KingGlyph[] = {
    {Op::Rect, 8, 35, 32, 30},  // the base
    {Op::Line, 13, 30, 9, 26},
    {Op::Line, 27, 30, 31, 26},
    {Op::Line, 7, 15, 9, 26},
    {Op::Line, 33, 15, 31, 26},
    {Op::Line, 7, 15, 11, 13},
    {Op::Line, 33, 15, 29, 13},
    {Op::Line, 16, 14, 11, 13},
    {Op::Line, 24, 14, 29, 13},
    {Op::Line, 16, 14, 20, 16},
    {Op::Line, 24, 14, 20, 16},
    {Op::Ellipse, 20, 14, 2, 3},  // the small ellipse in the crown
    {Op::Fill, 20, 33, 0, 0},
    {Op::Fill, 20, 21, 0, 0},
    {Op::Fill, 20, 14, 0, 0},
    {Op::End, 0, 0, 0, 0},
};
// clang-format on

constexpr const Step* Glyphs[7] = {nullptr,     PawnGlyph,  KnightGlyph, RookGlyph,
                                   BishopGlyph, QueenGlyph, KingGlyph};

// InkFor gives the drawing colour of a colour code. Erasing reads the
// square's colour from the top-left pixel of its mirror square across the
// middle of the board (same file, rank 9 - y), which always has the opposite
// colour.
int InkFor(int x, int y, int colourCode) {
    switch (colourCode) {
        case EraseGlyph:
            return GetPixel(SquareLeft(x), SquareTop(9 - y)) == Yellow ? Brown : Yellow;
        case WhiteGlyph:
            return White;
        case BlackGlyph:
            return Blue;
        default:
            return LightMagenta;
    }
}

}  // namespace

// DrawPiece sets the ink for every kind, so that the colour and fill it leaves
// do not depend on whether a glyph was drawn.
void DrawPiece(int16_t x, int16_t y, int16_t kind, int16_t colourCode) {
    const int ink = InkFor(x, y, colourCode);
    SetColor(ink);
    SetFillStyle(SolidFill, ink);
    if (kind < Pawn || kind > King) return;
    const int x0 = SquareLeft(x), y0 = SquareTop(y);
    for (const Step* s = Glyphs[kind]; s->Kind != Op::End; ++s) {
        switch (s->Kind) {
            case Op::Line:
                Line(x0 + s->A, y0 + s->B, x0 + s->C, y0 + s->D);
                break;
            case Op::Rect:
                Rectangle(x0 + s->A, y0 + s->B, x0 + s->C, y0 + s->D);
                break;
            case Op::Ellipse:
                Ellipse(x0 + s->A, y0 + s->B, 0, 360, s->C, s->D);
                break;
            case Op::Circle:
                Circle(x0 + s->A, y0 + s->B, s->C);
                break;
            case Op::Fill:
                FloodFill(x0 + s->A, y0 + s->B, ink);
                break;
            case Op::End:
                break;
        }
    }
}
