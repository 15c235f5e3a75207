// Writing the screen as a 640 x 480 PNG in the palette's exact colours.
#pragma once

#include <cstdint>
#include <string>

// Writes Graphics().Pixels to `path` through a temporary file in the same
// folder that is renamed into place, so a failure leaves no partial file.
// Returns false with a one-line reason in `error`.
bool WriteScreenPng(const char* path, std::string& error);

// A source of RGB rows: fills `rgb` (3 bytes a pixel) with row `y`.
using PngRowSource = void (*)(int y, uint8_t* rgb, void* context);

// WriteRgbPng writes a width x height RGB picture taken row by row from
// `rows`, in the same safe way as WriteScreenPng.
bool WriteRgbPng(const char* path, int width, int height, PngRowSource rows, void* context,
                 std::string& error);

// WritePalettePng writes the same kind of picture as a 4-bit PNG of the 16
// palette colours, a fraction of the RGB file's size. A colour outside the
// palette fails the write.
bool WritePalettePng(const char* path, int width, int height, PngRowSource rows, void* context,
                     std::string& error);
