// draw_icon: the program's icon, the knight of knight_icon.h scaled up 4
// times into a 128 x 128 PNG.
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/png_writer.h"
#include "knight_icon.h"

namespace {

constexpr int Scale = 4, Size = KnightCut * Scale;

// IconRow gives row `y` of the icon as RGB.
void IconRow(int y, uint8_t* row, void*) {
    for (int x = 0; x < Size; ++x) {
        const Rgb c = KnightColour(x / Scale, y / Scale);
        row[3 * x] = c.R;
        row[3 * x + 1] = c.G;
        row[3 * x + 2] = c.B;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs("usage: draw_icon OUTPUT.png\n", stderr);
        return 2;
    }
    DrawKnight();
    std::string error;
    if (!WriteRgbPng(argv[1], Size, Size, IconRow, nullptr, error)) {
        std::fprintf(stderr, "draw_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
