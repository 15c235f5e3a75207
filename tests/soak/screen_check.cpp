/*
 * Checks the screen by comparing its pixels with reference pictures that the program's own drawing
 * produced earlier. Capture draws every variant on every square and stores the pixels; Compare
 * turns a position into one variant per square and looks up the matching picture. Capture must run
 * before Compare, which indexes the stored pictures directly.
 */
#include "soak/screen_check.h"

#include <cstdio>

#include "backends/headless/headless_backend.h"
#include "platform/graphics.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "support/square_geometry.h"

namespace {

// Offsets run 0..39 within a square, so the ring lies on 1 and 38: (1, 20) is on it, (0, 20) and
// (2, 20) are not.
bool OnCursorRing(int dx, int dy) {
    bool across = dx >= 1 && dx <= 38 && (dy == 1 || dy == 38);
    bool down = dy >= 1 && dy <= 38 && (dx == 1 || dx == 38);
    return across || down;
}

}  // namespace

void BoardPictures::Capture() {
    HeadlessBackend backend;
    UseBackend(&backend);
    ResetGraphics();
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    DrawTitleAndPanel();
    DrawBoard();
    const int variants = 1 + 6 * 3;
    pictures_.assign(static_cast<size_t>(variants * 64), Picture(Side * Side));
    for (int variant = 0; variant < variants; ++variant) {
        // Undoes Variant(): 12 gives kind 11 / 3 + 1 = 4 and code 11 % 3 + 1 = 3, and Variant(4,
        // 3) is 12 again.
        const int kind = variant == 0 ? 0 : (variant - 1) / 3 + 1;
        const int code = variant == 0 ? 0 : (variant - 1) % 3 + 1;
        for (int x = 1; x <= 8; ++x) {
            for (int y = 1; y <= 8; ++y) {
                if (kind != 0)
                    DrawPiece(static_cast<int16_t>(x), static_cast<int16_t>(y),
                              static_cast<int16_t>(kind), static_cast<int16_t>(code));
                // The index must match the one in PictureOf, or Compare would fetch another
                // square's picture.
                Picture& picture =
                    pictures_[static_cast<size_t>((variant * 8 + (x - 1)) * 8 + (y - 1))];
                for (int dy = 0; dy < Side; ++dy)
                    for (int dx = 0; dx < Side; ++dx)
                        picture[static_cast<size_t>(dy * Side + dx)] =
                            Graphics()
                                .Pixels[ExpectedSquareTop(y) + dy][ExpectedSquareLeft(x) + dx];
            }
        }
        DrawBoard();  // back to bare squares for the next glyph
    }
    ResetGraphics();
    // The backend is a local object, so it is detached before it goes out of scope.
    UseBackend(nullptr);
}

std::string BoardPictures::Compare(const PieceTable& pieces, int highlightedSlot, int cursorX,
                                   int cursorY, int cursorColour) const {
    int variant[9][9] = {};
    for (int side = 1; side <= 2; ++side) {
        for (int slot = 1; slot <= 16; ++slot) {
            const PieceRecord& r = pieces[side][slot];
            // Captured and empty records are skipped, which also keeps the indices below inside
            // the array.
            if (r.Kind < 1 || r.Kind > 6 || r.X < 1 || r.X > 8 || r.Y < 1 || r.Y > 8) continue;
            // Slots start at 1, so a highlightedSlot of 0 never matches.
            int code = side == WhiteSide && slot == highlightedSlot ? 3 : side;
            variant[r.X][r.Y] = Variant(r.Kind, code);
        }
    }
    const auto& pixels = Graphics().Pixels;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const Picture& want = PictureOf(variant[x][y], x, y);
            const bool cursorHere = x == cursorX && y == cursorY;
            for (int dy = 0; dy < Side; ++dy) {
                for (int dx = 0; dx < Side; ++dx) {
                    int expected = want[static_cast<size_t>(dy * Side + dx)];
                    // The ring is expected to cover the glyph's own pixels.
                    if (cursorHere && OnCursorRing(dx, dy)) expected = cursorColour;
                    int shown = pixels[ExpectedSquareTop(y) + dy][ExpectedSquareLeft(x) + dx];
                    if (shown == expected) continue;
                    char text[200];
                    std::snprintf(text, sizeof text,
                                  "square %c%d (variant %d%s): pixel (dx %d, dy %d) shows colour "
                                  "%d, expected %d",
                                  'a' + x - 1, y, variant[x][y], cursorHere ? ", cursor" : "", dx,
                                  dy, shown, expected);
                    return text;
                }
            }
        }
    }
    return {};
}
