// Checks that the board on the screen shows the game position: square by
// square, the glyph of the piece standing there in its side's colour, or the
// bare square, and the cursor ring on the cursor square.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/position.h"

class BoardPictures {
  public:
    // Capture draws the board and every glyph on every square with the
    // program's own drawing (on a throw-away headless screen) and keeps each
    // square's pixels. It resets the graphics before and after.
    void Capture();
    bool Captured() const { return !pictures_.empty(); }

    // Compare returns an empty text when every square of the current screen
    // matches `pieces`; the piece in White slot `highlightedSlot` (0: none) is
    // expected in the chosen piece's colour, and the one-pixel ring one pixel
    // inside the cursor square in `cursorColour`. Otherwise the first
    // difference is described.
    std::string Compare(const PieceTable& pieces, int highlightedSlot, int cursorX, int cursorY,
                        int cursorColour) const;

  private:
    static constexpr int Side = 40;
    using Picture = std::vector<uint8_t>;  // Side * Side pixels, row by row
    // Variant 0: the bare square; 1 + 3 * (kind - 1) + (code - 1): the glyph
    // of kind 1..6 drawn with colour code 1 (White), 2 (Black), 3 (chosen).
    static int Variant(int kind, int code) {
        return kind == 0 ? 0 : 1 + 3 * (kind - 1) + (code - 1);
    }
    const Picture& PictureOf(int variant, int x, int y) const {
        return pictures_[static_cast<size_t>((variant * 8 + (x - 1)) * 8 + (y - 1))];
    }
    std::vector<Picture> pictures_;
};
