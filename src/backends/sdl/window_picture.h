// Where the 640 x 480 screen goes in the window, and which of its pixels a
// point of the window shows.
#pragma once

// How the screen is scaled: as large as fits (by a whole multiple where one
// comes close to that, else by the fit itself, sharply), or by whole
// multiples only, every pixel an exact block.
enum class Scaling { Fit, WholeMultiples };

// Picture: the screen shown Width x Height drawable pixels large, its
// top-left corner at (Left, Top) of the drawable, black around it.
struct Picture {
    int Width, Height, Left, Top;
    // Multiple: the whole multiple the screen is shown at; 0 when it is
    // scaled by a fraction.
    int Multiple() const;
};

// PlacePicture: the screen as large as it fits a drawable of width x height
// pixels, centred, never out of shape. A whole multiple is used where it
// fills at least 95 % of the fit, or always with WholeMultiples (at least 1,
// so a smaller drawable shows the middle).
Picture PlacePicture(int width, int height, Scaling scaling);

// ScreenPixelAt finds the screen pixel shown at point (x, y) of a window of
// windowWidth x windowHeight points whose drawable has drawableWidth x
// drawableHeight pixels (more pixels than points on a high-density display):
// the pixel whose area holds the middle of the drawable pixel under the
// point. False when the point shows the black around the picture.
bool ScreenPixelAt(int x, int y, int windowWidth, int windowHeight, int drawableWidth,
                   int drawableHeight, Scaling scaling, int& screenX, int& screenY);
