// Writing the screen as a PNG, through a temporary file beside the target
// that is renamed into place only once it is complete (replacing_write).
#include "files/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/replacing_write.h"
#include "platform/graphics.h"
#include "platform/palette.h"

namespace {

struct EncoderReason {
    char* Text;
    size_t Size;
};

// ReportPngError keeps libpng's message and returns to EncodePng's setjmp.
[[noreturn]] void ReportPngError(png_structp png, png_const_charp message) {
    auto* reason = static_cast<EncoderReason*>(png_get_error_ptr(png));
    std::snprintf(reason->Text, reason->Size, "PNG encoding failed: %s", message);
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

struct PngPicture {
    int Width, Height;
    PngRowSource Rows;
    void* Context;
    png_byte* Row;      // room for one row, Width * 3 bytes
    png_byte* Indices;  // room for one row of palette indices, Width bytes; null for RGB
};

// ToPaletteIndices turns the RGB row into palette indices, one a byte.
void ToPaletteIndices(png_structp png, const PngPicture& picture) {
    for (int x = 0; x < picture.Width; ++x) {
        const png_byte* c = &picture.Row[3 * x];
        int index = 0;
        while (index < 16 &&
               !(Palette[index].R == c[0] && Palette[index].G == c[1] && Palette[index].B == c[2]))
            ++index;
        if (index == 16) png_error(png, "a colour outside the 16-colour palette");
        picture.Indices[x] = static_cast<png_byte>(index);
    }
}

// EncodePng writes the picture to `file`, as RGB or, with Indices, as palette
// indices; false on any libpng error, with the reason in `reason`. Only plain values live in this
// frame, since libpng reports errors by longjmp.
bool EncodePng(FILE* file, const PngPicture& picture, char* reason, size_t reasonSize) {
    EncoderReason where{reason, reasonSize};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &where, ReportPngError, IgnorePngWarning);
    if (png == nullptr) {
        std::snprintf(reason, reasonSize, "cannot start the PNG encoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        if (info == nullptr) std::snprintf(reason, reasonSize, "cannot start the PNG encoder");
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    const bool indexed = picture.Indices != nullptr;
    png_set_IHDR(png, info, picture.Width, picture.Height, indexed ? 4 : 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_color colours[16];
        for (int i = 0; i < 16; ++i) colours[i] = {Palette[i].R, Palette[i].G, Palette[i].B};
        png_set_PLTE(png, info, colours, 16);
    }
    png_write_info(png, info);
    if (indexed) png_set_packing(png);  // the rows hold one index a byte
    for (int y = 0; y < picture.Height; ++y) {
        picture.Rows(y, picture.Row, picture.Context);
        if (indexed) ToPaletteIndices(png, picture);
        png_write_row(png, indexed ? picture.Indices : picture.Row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ScreenRow gives row `y` of the screen as shown, value 0 in the background colour.
void ScreenRow(int y, uint8_t* rgb, void*) {
    const GraphicsState& screen = Graphics();
    for (int x = 0; x < ScreenWidth; ++x) {
        Rgb c = ShownColour(screen.Pixels[y][x], screen.BackgroundColour);
        rgb[3 * x] = c.R;
        rgb[3 * x + 1] = c.G;
        rgb[3 * x + 2] = c.B;
    }
}

// EncodePicture: the PNG encoder as a file's encoder.
bool EncodePicture(FILE* file, void* context, char* reason, size_t reasonSize) {
    return EncodePng(file, *static_cast<const PngPicture*>(context), reason, reasonSize);
}

bool WritePng(const char* path, const PngPicture& picture, std::string& error) {
    return WriteReplacing(path, EncodePicture, const_cast<PngPicture*>(&picture), error);
}

}  // namespace

bool WriteScreenPng(const char* path, std::string& error) {
    return WriteRgbPng(path, ScreenWidth, ScreenHeight, ScreenRow, nullptr, error);
}

bool WriteRgbPng(const char* path, int width, int height, PngRowSource rows, void* context,
                 std::string& error) {
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    return WritePng(path, {width, height, rows, context, row.data(), nullptr}, error);
}

bool WritePalettePng(const char* path, int width, int height, PngRowSource rows, void* context,
                     std::string& error) {
    std::vector<png_byte> row(static_cast<size_t>(width) * 3), indices(static_cast<size_t>(width));
    return WritePng(path, {width, height, rows, context, row.data(), indices.data()}, error);
}
