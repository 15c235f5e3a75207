// The window's size and place when it opens: the first time, as large as
// the desktop's work area allows with room to spare; after that, where the
// player last left it, kept on the desktop as it is now.
#pragma once

#include <SDL.h>

#include "files/window_place_file.h"

// OpeningSize: the largest size of the screen's shape (4 : 3, in steps of
// 4 x 3) that leaves room in a work area of `area` for the window's frame
// and a margin around it (48 units, or a twentieth of its height), at
// least 640 x 480: 960 x 720 in a 1366 x 768 work area.
SDL_Rect OpeningSize(const SDL_Rect& area);

// KeepOnDesktop fits a remembered place to the work areas now: false when
// it lies on none of them (a screen since taken away), else true with its
// size no larger than the work area it lies most on (the screen's shape
// kept) and moved inside it.
bool KeepOnDesktop(WindowPlace& place, const SDL_Rect* areas, int count);
