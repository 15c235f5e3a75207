// draw_icon: the program's icon, drawn by the game's own code: the White
// knight on its start square g1, as start-up draws it, cut to the 32 x 32
// pixels around the glyph and scaled up 4 times into a 128 x 128 PNG.
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/position.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/palette.h"
#include "screen/glyphs.h"
#include "screen/layout.h"

namespace {

constexpr int Cut = 32, Scale = 4, Size = Cut * Scale;
constexpr int SquareX = 7, SquareY = 1;  // g1
// The cut's top-left corner inside the square: the knight's glyph spans
// x 8..32 and y 10..35 of its 40 x 40 square.
constexpr int CutLeft = 4, CutTop = 6;

// DrawKnight draws the board and the knight on the headless screen.
void DrawKnight() {
    static HeadlessBackend backend;
    UseBackend(&backend);
    int driver = Detect, mode = 0;
    InitGraph(&driver, &mode, "");
    DrawBoard();
    DrawPiece(SquareX, SquareY, Knight, WhiteSide);
}

// IconRow gives row `y` of the icon as RGB.
void IconRow(int y, png_byte* row) {
    const GraphicsState& screen = Graphics();
    const int top = 450 - 40 * SquareY + CutTop, left = 40 * SquareX - 10 + CutLeft;
    for (int x = 0; x < Size; ++x) {
        const Rgb c =
            ShownColour(screen.Pixels[top + y / Scale][left + x / Scale], screen.BackgroundColour);
        row[3 * x] = c.R;
        row[3 * x + 1] = c.G;
        row[3 * x + 2] = c.B;
    }
}

[[noreturn]] void StopOnPngError(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "draw_icon: PNG encoding failed: %s\n", message);
    png_longjmp(png, 1);
}

// Encode writes the icon to `file`; false on a libpng error.
bool Encode(FILE* file) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnPngError, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, Size, Size, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_byte row[Size * 3];
    for (int y = 0; y < Size; ++y) {
        IconRow(y, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs("usage: draw_icon OUTPUT.png\n", stderr);
        return 2;
    }
    DrawKnight();
    // A temporary file beside the output, renamed into place when complete.
    const std::string temporary = std::string(argv[1]) + ".tmp-" + std::to_string(getpid());
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "draw_icon: cannot write %s: %s\n", temporary.c_str(),
                     std::strerror(errno));
        return 1;
    }
    const bool encoded = Encode(file);
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !written || !closed || std::rename(temporary.c_str(), argv[1]) != 0) {
        if (encoded) {
            std::fprintf(stderr, "draw_icon: cannot write %s: %s\n", argv[1],
                         std::strerror(written ? errno : writeErrno));
        }
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
