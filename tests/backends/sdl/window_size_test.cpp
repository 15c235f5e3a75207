/*
 * Two table-driven tests check pure window geometry with plain rectangles, so no window or display
 * is opened. The first gives a work area and expects an opening size in the 4:3 shape; the second
 * gives a remembered place and two screens, and expects the place moved or shrunk onto one of
 * them, or refused.
 */
#include "backends/sdl/window_size.h"

#include <gtest/gtest.h>

namespace {

// The expected heights leave 48 pixels free at 600, 741 and 768, but 54 at 1080 and 108 at 2160.
TEST(WindowSize, OpensAsLargeAsTheWorkAreaAllowsWithRoom) {
    const struct {
        SDL_Rect Area;
        int Width, Height;
    } cases[] = {
        {{0, 0, 1366, 768}, 960, 720},     // a laptop
        {{0, 27, 1366, 741}, 924, 693},    // the same under a top panel
        {{0, 0, 1920, 1080}, 1368, 1026},  // the margin grows with the screen
        {{0, 0, 3840, 2160}, 2736, 2052},
        {{0, 0, 1080, 1920}, 984, 738},  // on its side: the width decides
        {{0, 0, 800, 600}, 736, 552},
        {{0, 0, 700, 500}, 640, 480},  // never under the screen's own size
        {{0, 0, 0, 0}, 640, 480},      // no work area known
    };
    for (const auto& c : cases) {
        const SDL_Rect size = OpeningSize(c.Area);
        EXPECT_EQ(size.w, c.Width) << c.Area.w << " x " << c.Area.h;
        EXPECT_EQ(size.h, c.Height) << c.Area.w << " x " << c.Area.h;
    }
}

TEST(WindowSize, RememberedPlaceKeptOnTheDesktop) {
    // The screens share the edge x = 1920 and the second ends at 3286, so an 800 wide window
    // starting at 3000 must move left to 2486.
    const SDL_Rect areas[] = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
    const struct {
        const char* Name;
        WindowPlace Kept, Want;
        bool Usable;
    } cases[] = {
        {"inside", {100, 50, 800, 600, false}, {100, 50, 800, 600, false}, true},
        {"on the second screen", {2000, 40, 800, 600, true}, {2000, 40, 800, 600, true}, true},
        {"partly off the right edge",
         {3000, 300, 800, 600, false},
         {2486, 168, 800, 600, false},
         true},
        {"larger than its screen", {1900, 0, 2000, 1500, false}, {1920, 0, 1024, 768, false}, true},
        {"on no screen", {-5000, 0, 800, 600, false}, {}, false},
    };
    for (const auto& c : cases) {
        // KeepOnDesktop changes its argument, so it gets a copy of the const case.
        WindowPlace p = c.Kept;
        ASSERT_EQ(KeepOnDesktop(p, areas, 2), c.Usable) << c.Name;
        if (c.Usable) {
            EXPECT_EQ(p, c.Want) << c.Name;
        }
    }
}

}  // namespace
