// Writing the screen as a 640 x 480 PNG in the palette's exact colours.
#pragma once

#include <string>

// Writes Graphics().Pixels to `path` through a temporary file in the same
// folder that is renamed into place, so a failure leaves no partial file.
// Returns false with a one-line reason in `error`.
bool WriteScreenPng(const char* path, std::string& error);
