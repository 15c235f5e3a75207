/*
 * Compares two pictures of equal size pixel by pixel and puts the result into one text for a
 * test's failure message. A single pass counts the differing pixels, widens a box around them and
 * spells out the first few through ColourText. Sizes are checked first, because the pass reads
 * both pictures at the same coordinates.
 */
#include "support/picture_difference.h"

#include <algorithm>
#include <cstring>

#include "platform/palette.h"

namespace {

// The order must follow Palette, since ColourText uses one index for both.
constexpr const char* ColourNames[16] = {"Black",    "Blue",         "Green",      "Cyan",
                                         "Red",      "Magenta",      "Brown",      "LightGray",
                                         "DarkGray", "LightBlue",    "LightGreen", "LightCyan",
                                         "LightRed", "LightMagenta", "Yellow",     "White"};

// ColourText names a colour of the palette and gives its RGB.
std::string ColourText(const uint8_t* c) {
    std::string text;
    // A colour that matches no palette entry is given by its numbers alone.
    for (int i = 0; i < 16; ++i)
        if (Palette[i].R == c[0] && Palette[i].G == c[1] && Palette[i].B == c[2])
            text = std::string(ColourNames[i]) + " ";
    return text + "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " +
           std::to_string(c[2]) + ")";
}

}  // namespace

std::string DescribeDifferences(const Picture& expected, const Picture& drawn,
                                std::string (*where)(int x, int y), int listed) {
    if (expected.Width != drawn.Width || expected.Height != drawn.Height)
        return "the drawing is " + std::to_string(drawn.Width) + " x " +
               std::to_string(drawn.Height) + ", the reference " + std::to_string(expected.Width) +
               " x " + std::to_string(expected.Height);
    long count = 0;
    // The box starts inside out: for a 4 x 3 picture left is 4, top 3, right and bottom -1, so a
    // first difference at (2, 1) sets it to 2..2 and 1..1.
    int left = drawn.Width, top = drawn.Height, right = -1, bottom = -1;
    std::string first;
    for (int y = 0; y < drawn.Height; ++y) {
        for (int x = 0; x < drawn.Width; ++x) {
            if (std::memcmp(expected.At(x, y), drawn.At(x, y), 3) == 0) continue;
            // The count rises for each differing pixel, also once the list is full.
            if (count++ < listed) {
                const std::string place = where != nullptr ? where(x, y) : "";
                first += "\n  (" + std::to_string(x) + ", " + std::to_string(y) + ")" +
                         (place.empty() ? "" : " " + place) + ": expected " +
                         ColourText(expected.At(x, y)) + ", drawn " + ColourText(drawn.At(x, y));
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (count == 0) return "";
    return std::to_string(count) + " of " + std::to_string(long{drawn.Width} * drawn.Height) +
           " pixels differ, within x " + std::to_string(left) + ".." + std::to_string(right) +
           ", y " + std::to_string(top) + ".." + std::to_string(bottom) + "; the first " +
           std::to_string(std::min<long>(count, listed)) + ":" + first;
}
