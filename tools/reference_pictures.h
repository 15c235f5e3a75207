// The reference pictures: what each one shows, drawn with the game's own code
// on the headless backend. One table serves both the tool that writes them
// into the source tree (draw_reference_pictures, run by
// scripts/reference-pictures.sh) and the test that compares the committed
// files with fresh drawings, so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// A picture as it is shown: rows of R, G, B bytes.
struct Picture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;

    const uint8_t* At(int x, int y) const {
        return &Rgb[3 * (static_cast<size_t>(y) * static_cast<size_t>(Width) + x)];
    }
    uint8_t* At(int x, int y) {
        return &Rgb[3 * (static_cast<size_t>(y) * static_cast<size_t>(Width) + x)];
    }
};

// How a picture is stored: the 16-colour palette keeps the files small; RGB
// is what torvel-headless --png writes, kept for docs/screenshot.png so that
// the README's command reproduces it byte for byte.
enum class PngFormat { Palette, Rgb };

struct ReferencePicture {
    const char* Name;  // a short name, also the test's
    const char* Path;  // the committed file, relative to the source tree
    PngFormat Format;
    // Draws the picture, reading any key script from `sourceTree`; false with
    // a one-line reason in `error`.
    bool (*Draw)(const std::filesystem::path& sourceTree, Picture& picture, std::string& error);
    // Where pixel (x, y) lies in the picture, in words ("" when nowhere in
    // particular), for the messages about differences.
    std::string (*Where)(int x, int y);
};

// ReferencePictures lists every reference picture.
std::span<const ReferencePicture> ReferencePictures();

// WritePicture writes `picture` to `path` in `format`, through a temporary
// that is renamed into place; false with a reason in `error`.
bool WritePicture(const std::filesystem::path& path, const Picture& picture, PngFormat format,
                  std::string& error);

// ReadPicture reads a PNG of any kind (palette, RGB, ...) as the colours it shows.
bool ReadPicture(const std::filesystem::path& path, Picture& picture, std::string& error);
