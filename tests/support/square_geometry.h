// The board's square geometry as the tests read the screen: square (x, y)
// covers the 40 x 40 pixels from (40x - 10, 450 - 40y). It is written out
// again here rather than taken from screen/layout.h on purpose, so that a
// fault in the code's geometry shows in the tests instead of being shared
// with them.
#pragma once

constexpr int ExpectedSquareLeft(int x) {
    return 40 * x - 10;
}
constexpr int ExpectedSquareTop(int y) {
    return 450 - 40 * y;
}
