// OutTextXY: text in the stroked triplex font, drawn with the line primitive.
//
// Font units become pixels at the face's scale, TriplexFace::ScaleNumerator /
// ScaleDenominator (0.275) pixels per unit per size step. Every stroke point is placed from
// the text's own origin, rounded once, so the same text at the same place is
// always the same pixels and drawing it again in colour 0 removes it.
//
// So what a text leaves on the screen depends only on its characters and its
// size, moved to its origin and clipped to the screen (a line's pixels on the
// screen are those of the whole line, RasterLine). The game draws the same
// few texts again and again (the panel is redrawn at every improvement of the
// search), so the pixels of the texts drawn last are kept, as runs along the
// rows, in a fixed table: drawing one of them again fills its runs instead of
// rasterising its strokes anew. The table is a cache of a pure function and
// no part of the game's state.
#include "platform/stroked_font.h"

#include <cstdint>
#include <cstring>

#include "platform/backend.h"
#include "platform/raster.h"

namespace {

using TriplexFace::CellTop;

// ToPixels: font units to pixels at a size, rounded half up.
int64_t ToPixels(int64_t units, int size) {
    int64_t num = 2 * units * TriplexFace::ScaleNumerator * size + TriplexFace::ScaleDenominator;
    int64_t den = 2 * TriplexFace::ScaleDenominator;
    return num >= 0 ? num / den : -((-num + den - 1) / den);
}

// DrawStrokes draws the text's strokes with their origin at (x, y) on a
// picture of `width` x `height` values.
void DrawStrokes(uint8_t* pixels, int64_t width, int64_t height, int64_t x, int64_t y,
                 const char* text, int size, uint8_t value) {
    TriplexFace::WalkStrokes(text, [&](int ax, int ay, int bx, int by) {
        RasterLineOn(pixels, width, height, x + ToPixels(ax, size), y + ToPixels(ay, size),
                     x + ToPixels(bx, size), y + ToPixels(by, size), value);
    });
}

// ---- The texts drawn last, as runs of pixels ---------------------------------

// Every point of a glyph lies inside its cell and its advance, so a text's
// pixels lie in the box from its origin to (the advances, the cell's height)
// in pixels. Texts whose box fits the scratch picture, of at most
// LongestCachedText characters and RunsPerText runs, are kept.
constexpr int ScratchWidth = 640, ScratchHeight = 40;  // a width of whole eights
constexpr int LongestCachedText = 31;
constexpr int CachedTexts = 32;
constexpr int RunsPerText = 512;

struct Run {
    int16_t Row, Left, Length;  // from the text's origin
};
struct CachedText {
    uint64_t LastUse;  // 0: the entry is free
    uint32_t Hash;     // of Size and Chars, compared first
    int Size;
    int Width, Height;  // the box the pixels lie in, from the origin
    char Chars[LongestCachedText + 1];
    int RunCount;
    Run Runs[RunsPerText];
};
struct TextCache {
    uint64_t Uses;
    CachedText Texts[CachedTexts];
    uint8_t Scratch[ScratchHeight][ScratchWidth];  // all 0 between uses
};
TextCache Cache;

// Rasterise: the runs of the text into `entry`; false when it has more runs
// than an entry holds.
bool Rasterise(CachedText& entry, const char* text, int size, int64_t width, int64_t height) {
    DrawStrokes(Cache.Scratch[0], ScratchWidth, ScratchHeight, 0, 0, text, size, 1);
    int count = 0;
    bool fits = true;
    for (int row = 0; row < height; ++row) {
        uint8_t* line = Cache.Scratch[row];
        for (int x = 0; x < width;) {
            uint64_t eight = 0;  // stroked text is mostly empty: skip it eight pixels at a time
            if (x % 8 == 0) std::memcpy(&eight, line + x, sizeof eight);
            if (x % 8 == 0 && eight == 0) {
                x += 8;
                continue;
            }
            if (line[x] == 0) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < width && line[x] != 0) line[x++] = 0;
            if (count == RunsPerText) {
                fits = false;
                continue;  // go on clearing the scratch
            }
            entry.Runs[count++] = {static_cast<int16_t>(row), static_cast<int16_t>(left),
                                   static_cast<int16_t>(x - left)};
        }
    }
    entry.RunCount = count;
    return fits;
}

// CachedFor: the entry holding the text's runs, made now if need be (in the
// entry used longest ago); null for a text that is not kept.
const CachedText* CachedFor(const char* text, int size) {
    size_t length = 0;
    const int64_t advance = TriplexFace::Advance(text);
    uint32_t hash = 2166136261u ^ static_cast<uint32_t>(size);  // FNV-1a
    for (const char* c = text; *c != '\0'; ++c, ++length) {
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    }
    if (length > LongestCachedText) return nullptr;
    const int64_t width = ToPixels(advance, size) + 1, height = ToPixels(-CellTop * 2, size) + 1;
    if (width > ScratchWidth || height > ScratchHeight) return nullptr;
    ++Cache.Uses;
    CachedText* oldest = &Cache.Texts[0];
    for (CachedText& entry : Cache.Texts) {
        if (entry.Hash == hash && entry.LastUse != 0 && entry.Size == size &&
            std::strcmp(entry.Chars, text) == 0) {
            entry.LastUse = Cache.Uses;
            return &entry;
        }
        if (entry.LastUse < oldest->LastUse) oldest = &entry;
    }
    oldest->LastUse = 0;
    if (!Rasterise(*oldest, text, size, width, height)) return nullptr;
    oldest->Hash = hash;
    oldest->Size = size;
    oldest->Width = static_cast<int>(width);
    oldest->Height = static_cast<int>(height);
    std::memcpy(oldest->Chars, text, length + 1);
    oldest->LastUse = Cache.Uses;
    return oldest;
}

// FillRuns paints the runs with the text's origin at (x, y), clipped to the
// screen.
void FillRuns(const CachedText& entry, int x, int y, uint8_t value) {
    uint8_t(*pixels)[ScreenWidth] = MutableGraphics().Pixels;
    if (x >= 0 && y >= 0 && int64_t{x} + entry.Width <= ScreenWidth &&
        int64_t{y} + entry.Height <= ScreenHeight) {
        // The whole box on the screen, as for every text of the game: no clipping.
        for (int i = 0; i < entry.RunCount; ++i) {
            const Run& run = entry.Runs[i];
            uint8_t* at = &pixels[y + run.Row][x + run.Left];
            for (int n = 0; n < run.Length; ++n) at[n] = value;
        }
        return;
    }
    for (int i = 0; i < entry.RunCount; ++i) {
        const Run& run = entry.Runs[i];
        const int64_t row = int64_t{y} + run.Row;
        if (row < 0 || row >= ScreenHeight) continue;
        int64_t left = int64_t{x} + run.Left, right = left + run.Length;  // right excluded
        if (left < 0) left = 0;
        if (right > ScreenWidth) right = ScreenWidth;
        // Runs of stroked text are a few pixels long: filled in place rather
        // than by a call.
        for (int64_t x = left; x < right; ++x) pixels[row][x] = value;
    }
}

// TellText: what every drawing of a text begins with: the display checked
// and the observer told, also of a null text, which draws nothing.
void TellText(int x, int y, const char* text) {
    RequireGraphics();
    const GraphicsState& g = Graphics();
    if (GameObserver* observer = CurrentObserver()) {
        observer->TextDrawn(x, y, g.DrawColour, g.TextSize, text != nullptr ? text : "");
    }
}

}  // namespace

// OutTextXY: (x, y) is the top-left corner of the first glyph's cell; each
// glyph advances the pen by its width, Right - Left.
void OutTextXY(int x, int y, const char* text) {
    TellText(x, y, text);
    if (text == nullptr) return;
    const GraphicsState& g = Graphics();
    const uint8_t value = InkValue();
    if (const CachedText* cached = CachedFor(text, g.TextSize))
        FillRuns(*cached, x, y, value);
    else
        DrawStrokes(MutableGraphics().Pixels[0], ScreenWidth, ScreenHeight, x, y, text, g.TextSize,
                    value);
}

void OutTextXYByStrokes(int x, int y, const char* text) {
    TellText(x, y, text);
    if (text == nullptr) return;
    DrawStrokes(MutableGraphics().Pixels[0], ScreenWidth, ScreenHeight, x, y, text,
                Graphics().TextSize, InkValue());
}
