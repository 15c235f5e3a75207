// OutTextXY: text in the stroked triplex font, drawn with the line primitive.
//
// Font units become pixels at TextScaleNumerator / TextScaleDenominator
// (0.275) pixels per unit per size step. Every stroke point is placed from
// the text's own origin, rounded once, so the same text at the same place is
// always the same pixels and drawing it again in colour 0 removes it.
#include "platform/stroked_font.h"

#include <cstdint>

#include "platform/backend.h"
#include "platform/raster.h"

namespace {

constexpr int64_t TextScaleNumerator = 11;
constexpr int64_t TextScaleDenominator = 40;
constexpr int CellTop = -16;  // a glyph's cell runs from -16 to 16 units

// ToPixels: font units to pixels at a size, rounded half up.
int64_t ToPixels(int64_t units, int size) {
    int64_t num = 2 * units * TextScaleNumerator * size + TextScaleDenominator;
    int64_t den = 2 * TextScaleDenominator;
    return num >= 0 ? num / den : -((-num + den - 1) / den);
}

// GlyphFor: the glyph of a character; those outside 32..127 are spaces.
const StrokedGlyph& GlyphFor(char c) {
    auto code = static_cast<unsigned char>(c);
    return TriplexGlyphs[code >= 32 && code <= 127 ? code - 32 : 0];
}

}  // namespace

// OutTextXY: (x, y) is the top-left corner of the first glyph's cell; each
// glyph advances the pen by its width, Right - Left.
void OutTextXY(int x, int y, const char* text) {
    RequireGraphics();
    const GraphicsState& g = MutableGraphics();
    if (GameObserver* observer = CurrentObserver()) {
        observer->TextDrawn(x, y, g.DrawColour, g.TextSize, text != nullptr ? text : "");
    }
    if (text == nullptr) return;
    const int size = g.TextSize;
    const uint8_t value = InkValue();
    int64_t pen = 0;  // font units from the text's left edge
    for (const char* c = text; *c != '\0'; ++c) {
        const StrokedGlyph& glyph = GlyphFor(*c);
        bool penDown = false;
        int64_t lastX = 0, lastY = 0;
        for (int i = 0; i < glyph.Count; ++i) {
            const StrokePoint& p = TriplexPoints[glyph.First + i];
            if (p.X == PenUp) {
                penDown = false;
                continue;
            }
            int64_t px = x + ToPixels(pen + p.X - glyph.Left, size);
            int64_t py = y + ToPixels(p.Y - CellTop, size);
            if (penDown) RasterLine(lastX, lastY, px, py, value);
            penDown = true;
            lastX = px;
            lastY = py;
        }
        pen += glyph.Right - glyph.Left;
    }
}
