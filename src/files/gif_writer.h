// Writing the screens of a game as an animated GIF in the palette's colours.
#pragma once

#include <string>

#include "files/screen_frames.h"

// The largest whole multiple a GIF of the screen may be made at.
constexpr int MaxGifScale = 8;

// WriteScreensGif writes `frames` to `path` as a GIF that loops for ever,
// each screen `scale` (1..MaxGifScale) times its size in both directions and
// shown for its own time. The first screen is stored whole, each later one
// as the rectangle that changed, drawn over the one before. Written through
// a temporary file renamed into place (replacing_write); false with a
// one-line reason in `error`.
bool WriteScreensGif(const char* path, const ScreenFrames& frames, int scale, std::string& error);
