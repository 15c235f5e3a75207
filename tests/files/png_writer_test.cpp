#include "files/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/palette.h"
#include "support/child_process.h"
#include "support/headless_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int Width = 0, Height = 0;
    std::vector<png_byte> Rgb;  // rows of R, G, B
};

// ReadPng reads an 8-bit RGB PNG back with libpng's simplified reader.
bool ReadPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr) != 0;
}

class PngWriterTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        folder = MakeTempFolder("torvel-png");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        RemoveTempFolder(folder);
        HeadlessTest::TearDown();
    }
    std::vector<std::string> FilesInFolder() const { return FileNames(folder); }
    // A screen with every colour value: value v in column band v, a light grey background.
    void DrawColourBands() {
        StartGraphics();
        SetBkColor(LightGray);
        ClearDevice();
        for (int v = 1; v < 16; ++v) {
            SetFillStyle(SolidFill, v);
            Bar(40 * v, 100, 40 * v + 39, 300);
        }
    }
    fs::path folder;
};

TEST_F(PngWriterTest, WritesEveryPixelInThePalettesColours) {
    DrawColourBands();
    std::string path = folder / "screen.png", error;
    ASSERT_TRUE(WriteScreenPng(path.c_str(), error)) << error;

    Picture picture;
    ASSERT_TRUE(ReadPng(path, picture));
    ASSERT_EQ(picture.Width, 640);
    ASSERT_EQ(picture.Height, 480);
    int mismatches = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            Rgb want = ShownColour(Pixel(x, y), LightGray);
            const png_byte* got = &picture.Rgb[3 * (640 * y + x)];
            if (got[0] != want.R || got[1] != want.G || got[2] != want.B) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);

    // The colours themselves, independent of the palette table: value 0 is
    // the light grey background, 6 brown, 14 yellow, 15 white.
    auto at = [&](int x, int y) {
        const png_byte* p = &picture.Rgb[3 * (640 * y + x)];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(5, 5), (std::vector<int>{170, 170, 170}));
    EXPECT_EQ(at(40 * 1 + 5, 200), (std::vector<int>{0, 0, 170}));
    EXPECT_EQ(at(40 * 6 + 5, 200), (std::vector<int>{170, 85, 0}));
    EXPECT_EQ(at(40 * 14 + 5, 200), (std::vector<int>{255, 255, 85}));
    EXPECT_EQ(at(40 * 15 + 39, 300), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"screen.png"}) << "temporary file left";
}

// A row of the screen as shown, for WritePalettePng; `context` may hold one
// pixel (x, y) to show in an RGB that is no palette colour.
struct OffPalettePixel {
    int X, Y;
};
void ShownScreenRow(int y, uint8_t* rgb, void* context) {
    for (int x = 0; x < ScreenWidth; ++x) {
        Rgb c = ShownColour(Graphics().Pixels[y][x], Graphics().BackgroundColour);
        const auto* off = static_cast<const OffPalettePixel*>(context);
        if (off != nullptr && off->X == x && off->Y == y) c = {1, 2, 3};
        rgb[3 * x] = c.R;
        rgb[3 * x + 1] = c.G;
        rgb[3 * x + 2] = c.B;
    }
}

TEST_F(PngWriterTest, PalettePngShowsTheSamePictureInFewerBytes) {
    DrawColourBands();
    const std::string rgbPath = folder / "rgb.png", palettePath = folder / "palette.png";
    std::string error;
    ASSERT_TRUE(WriteScreenPng(rgbPath.c_str(), error)) << error;
    ASSERT_TRUE(WritePalettePng(palettePath.c_str(), 640, 480, ShownScreenRow, nullptr, error))
        << error;

    Picture rgb, palette;
    ASSERT_TRUE(ReadPng(rgbPath, rgb));
    ASSERT_TRUE(ReadPng(palettePath, palette));
    EXPECT_EQ(palette.Width, 640);
    EXPECT_EQ(palette.Height, 480);
    EXPECT_TRUE(palette.Rgb == rgb.Rgb) << "the palette PNG shows other colours";
    // The header: bit depth 4, colour type 3 (palette).
    const std::string bytes = ReadWholeFile(palettePath);
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(bytes[24], 4);
    EXPECT_EQ(bytes[25], 3);
    EXPECT_LT(bytes.size(), ReadWholeFile(rgbPath).size());
}

TEST_F(PngWriterTest, AColourOutsideThePaletteFailsAndLeavesNothing) {
    DrawColourBands();
    const std::string path = folder / "palette.png";
    std::string error;
    OffPalettePixel off{320, 479};  // in the last row: everything before it is written
    EXPECT_FALSE(WritePalettePng(path.c_str(), 640, 480, ShownScreenRow, &off, error));
    EXPECT_NE(error.find("palette"), std::string::npos) << error;
    EXPECT_NE(error.find("palette.png"), std::string::npos) << error;
    EXPECT_TRUE(FilesInFolder().empty()) << "left: " << FilesInFolder()[0];
}

TEST_F(PngWriterTest, ReplacesAnExistingFileWhole) {
    DrawColourBands();
    std::string path = folder / "screen.png", error;
    {
        FILE* old = std::fopen(path.c_str(), "w");
        ASSERT_NE(old, nullptr);
        std::fputs("not a png", old);
        std::fclose(old);
    }
    ASSERT_TRUE(WriteScreenPng(path.c_str(), error)) << error;
    Picture picture;
    EXPECT_TRUE(ReadPng(path, picture));
    EXPECT_EQ(FilesInFolder().size(), 1u);
}

TEST_F(PngWriterTest, FailuresLeaveNoFileBehind) {
    DrawColourBands();
    std::string error;
    // A folder that does not exist: nothing can be created.
    std::string missing = folder / "no-such-folder" / "screen.png";
    EXPECT_FALSE(WriteScreenPng(missing.c_str(), error));
    EXPECT_NE(error.find("screen.png"), std::string::npos) << error;

    // A folder in the way of the target: the picture is written in full, the
    // rename fails, and the temporary must go.
    fs::create_directory(folder / "taken");
    std::ofstream(folder / "taken" / "keep");
    error.clear();
    EXPECT_FALSE(WriteScreenPng((folder / "taken").c_str(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"taken"});

    // A folder without write permission (meaningless for root, who may write anyway).
    if (geteuid() != 0) {
        fs::path locked = folder / "locked";
        fs::create_directory(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        error.clear();
        EXPECT_FALSE(WriteScreenPng((locked / "screen.png").c_str(), error));
        EXPECT_TRUE(fs::is_empty(locked));
        fs::permissions(locked, fs::perms::owner_all);
    }
}

}  // namespace
