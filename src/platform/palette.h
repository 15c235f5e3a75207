// The standard 16-colour palette, as RGB.
#pragma once

#include <cstdint>

struct Rgb {
    uint8_t R, G, B;
};

constexpr Rgb Palette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// The colour a pixel value shows: value 0 shows the background colour.
inline Rgb ShownColour(int value, int background) {
    return Palette[value == 0 ? background & 15 : value & 15];
}
