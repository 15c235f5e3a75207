// Where the 640 x 480 screen goes in the window, and which of its pixels a
// point of the window shows.
#pragma once

// Picture: the screen shown at a whole scale, its top-left corner at (Left,
// Top) of the drawable, black around it.
struct Picture {
    int Scale, Left, Top;
};

// PlacePicture: the largest whole scale that fits a drawable of width x
// height pixels (at least 1, so a smaller drawable shows the middle), centred.
Picture PlacePicture(int width, int height);

// ScreenPixelAt finds the screen pixel shown at point (x, y) of a window of
// windowWidth x windowHeight points whose drawable has drawableWidth x
// drawableHeight pixels (more pixels than points on a high-density display);
// false when the point shows the black around the picture.
bool ScreenPixelAt(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                   int drawableHeight, int& screenX, int& screenY);
