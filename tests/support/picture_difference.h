// Comparing a drawn picture with its reference, pixel for pixel.
#pragma once

#include <string>

#include "reference_pictures.h"

// DescribeDifferences gives "" when the pictures have the same size and every
// pixel the same colour. Otherwise it says how many pixels differ, the box
// around them, and the first `listed` of them in row order: (x, y), where the
// pixel lies (from `where`, when given), the colour expected and the colour drawn.
std::string DescribeDifferences(const Picture& expected, const Picture& drawn,
                                std::string (*where)(int x, int y) = nullptr, int listed = 8);
