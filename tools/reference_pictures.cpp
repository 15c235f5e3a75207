// The reference pictures and how each is drawn. Every drawing starts from the
// all-zero state of a program that has just been started, as torvel-headless
// does, so a picture does not depend on what was drawn before it.
#include "reference_pictures.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "backends/headless/headless_backend.h"
#include "files/png_writer.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/palette.h"
#include "play/program.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "script/key_script.h"
#include "state/position.h"

namespace fs = std::filesystem;

namespace {

// The first four White moves of tests/data/game1.script: e2-e4, d2-d4, f1-b5
// and b5xc6, which Black answers with d7xc6: the panel shows a capture by each
// side, drawn over the erased texts of three earlier turns.
constexpr char FourTurnsKeys[] =
    "right right right right enter up up enter\n"
    "left down down enter up up enter\n"
    "right right down down down enter left left left left up up up up enter\n"
    "enter right up enter\n";

// Where a board square lies: its left and top pixel. The arithmetic is
// written out here on purpose, apart from the game's, so that a change of the
// board's geometry shows as a difference, not as a glyph tile that moved with it.
int TileLeft(int file) {
    return 40 * file - 10;
}
int TileTop(int rank) {
    return 450 - 40 * rank;
}
constexpr int TileSize = 40;

// ScreenPicture takes the whole screen as it is shown.
Picture ScreenPicture() {
    const GraphicsState& screen = Graphics();
    Picture picture{ScreenWidth, ScreenHeight, {}};
    picture.Rgb.reserve(3 * ScreenWidth * ScreenHeight);
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const Rgb c = ShownColour(screen.Pixels[y][x], screen.BackgroundColour);
            picture.Rgb.insert(picture.Rgb.end(), {c.R, c.G, c.B});
        }
    }
    return picture;
}

// PlayKeys runs the program from start-up with `inputs` until it asks for a
// key after the last one (or ends), and takes the screen it leaves.
Picture PlayKeys(std::vector<PlayerInput> inputs) {
    ResetProgramState();
    ResetGraphics();
    HeadlessBackend backend;
    backend.SetInputs(std::move(inputs));
    UseBackend(&backend);
    try {
        RunProgram();
    } catch (const KeysRanOut&) {
    } catch (const ProgramEnded&) {
    }
    Picture picture = ScreenPicture();
    UseBackend(nullptr);
    return picture;
}

bool ParseKeys(const std::string& script, const std::string& name, std::vector<PlayerInput>& keys,
               std::string& error) {
    KeyScriptError bad;
    if (ParseKeyScript(script, keys, bad)) return true;
    error = name + " line " + std::to_string(bad.Line) + ": bad token \"" + bad.Token + "\"";
    return false;
}

// The screen start-up leaves: title, panel, the 32 pieces and the cursor on
// a2, waiting for the first key.
bool DrawStartUp(const fs::path&, Picture& picture, std::string&) {
    picture = PlayKeys({});
    return true;
}

bool DrawFourTurns(const fs::path&, Picture& picture, std::string& error) {
    std::vector<PlayerInput> keys;
    if (!ParseKeys(FourTurnsKeys, "the four turns' keys", keys, error)) return false;
    picture = PlayKeys(std::move(keys));
    return true;
}

// The README's screenshot: the screen after the keys of docs/screenshot.script.
bool DrawScreenshot(const fs::path& sourceTree, Picture& picture, std::string& error) {
    const fs::path path = sourceTree / "docs" / "screenshot.script";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream script;
    script << in.rdbuf();
    std::vector<PlayerInput> keys;
    if (!ParseKeys(script.str(), path.string(), keys, error)) return false;
    picture = PlayKeys(std::move(keys));
    return true;
}

// The glyph sheet: a 40 x 40 board square for each glyph, cut from the board
// of start-up. A row for each kind, pawn to king; the left four columns on a
// Brown square (d4), the right four on a Yellow one (e4), each with colour
// code 1 (White), 2 (Blue), 3 (LightMagenta, the chosen piece) and 0: the
// glyph drawn in Blue and then erased, as a Black piece is when it moves or
// is taken, which leaves the bare square.
struct SheetSquare {
    int File, Rank;
    const char* Colour;
};
constexpr SheetSquare SheetSquares[] = {{4, 4, "Brown"}, {5, 4, "Yellow"}};
constexpr int SheetCodes[] = {WhiteGlyph, BlackGlyph, ChosenGlyph, EraseGlyph};
constexpr int SheetColumns = 8, SheetRows = 6;
constexpr const char* KindNames[] = {"", "pawn", "knight", "rook", "bishop", "queen", "king"};

bool DrawGlyphSheet(const fs::path&, Picture& sheet, std::string&) {
    sheet = {SheetColumns * TileSize, SheetRows * TileSize, {}};
    sheet.Rgb.resize(3 * static_cast<size_t>(sheet.Width) * sheet.Height);
    ResetProgramState();
    HeadlessBackend backend;
    UseBackend(&backend);
    for (int kind = Pawn; kind <= King; ++kind) {
        for (int column = 0; column < SheetColumns; ++column) {
            const SheetSquare& square = SheetSquares[column / 4];
            const int code = SheetCodes[column % 4];
            ResetGraphics();
            int driver = Detect, mode = 0;
            InitGraph(&driver, &mode, "");
            DrawTitleAndPanel();
            DrawBoard();
            if (code == EraseGlyph) DrawPiece(square.File, square.Rank, kind, BlackGlyph);
            DrawPiece(square.File, square.Rank, kind, code);
            const Picture screen = ScreenPicture();
            const int left = TileLeft(square.File), top = TileTop(square.Rank);
            for (int dy = 0; dy < TileSize; ++dy)
                std::memcpy(sheet.At(column * TileSize, (kind - 1) * TileSize + dy),
                            screen.At(left, top + dy), 3 * TileSize);
        }
    }
    UseBackend(nullptr);
    return true;
}

std::string GlyphSheetWhere(int x, int y) {
    const int column = x / TileSize, row = y / TileSize;
    if (column >= SheetColumns || row >= SheetRows) return "";
    return std::string(KindNames[row + 1]) + ", code " + std::to_string(SheetCodes[column % 4]) +
           " on " + SheetSquares[column / 4].Colour + ", pixel (" + std::to_string(x % TileSize) +
           ", " + std::to_string(y % TileSize) + ") of its square";
}

// ScreenWhere names the board square, the panel or the title a pixel lies in.
std::string ScreenWhere(int x, int y) {
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank) {
            const int left = TileLeft(file), top = TileTop(rank);
            if (x >= left && x < left + TileSize && y >= top && y < top + TileSize)
                return std::string("square ") + static_cast<char>('a' + file - 1) +
                       static_cast<char>('0' + rank) + ", pixel (" + std::to_string(x - left) +
                       ", " + std::to_string(y - top) + ")";
        }
    }
    if (x >= 400 && x <= 620 && y >= 140 && y <= 450) return "the panel";
    if (x >= 100 && x <= 515 && y >= 20 && y <= 115) return "the title";
    return "";
}

constexpr ReferencePicture Pictures[] = {
    {"StartUp", "tests/data/pictures/start-up.png", PngFormat::Palette, DrawStartUp, ScreenWhere},
    {"Glyphs", "tests/data/pictures/glyphs.png", PngFormat::Palette, DrawGlyphSheet,
     GlyphSheetWhere},
    {"FourTurns", "tests/data/pictures/four-turns.png", PngFormat::Palette, DrawFourTurns,
     ScreenWhere},
    {"Screenshot", "docs/screenshot.png", PngFormat::Rgb, DrawScreenshot, ScreenWhere},
};

void PictureRow(int y, uint8_t* rgb, void* context) {
    const Picture& picture = *static_cast<const Picture*>(context);
    std::memcpy(rgb, picture.At(0, y), 3 * static_cast<size_t>(picture.Width));
}

}  // namespace

std::span<const ReferencePicture> ReferencePictures() {
    return Pictures;
}

bool WritePicture(const fs::path& path, const Picture& picture, PngFormat format,
                  std::string& error) {
    auto* context = const_cast<Picture*>(&picture);
    return format == PngFormat::Palette
               ? WritePalettePng(path.c_str(), picture.Width, picture.Height, PictureRow, context,
                                 error)
               : WriteRgbPng(path.c_str(), picture.Width, picture.Height, PictureRow, context,
                             error);
}

bool ReadPicture(const fs::path& path, Picture& picture, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) != 0) {
        image.format = PNG_FORMAT_RGB;
        picture.Width = static_cast<int>(image.width);
        picture.Height = static_cast<int>(image.height);
        picture.Rgb.assign(PNG_IMAGE_SIZE(image), 0);
        if (png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr) != 0)
            return true;
    }
    error = "cannot read " + path.string() + ": " + image.message;
    png_image_free(&image);
    return false;
}
