#include "backends/sdl/window_title.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowTitle, TheSoundTheNoticesAndTheDesktopsMessages) {
    const std::string king = "your king has been taken (F2: new game)";
    const std::string dash = " \xE2\x80\x94 ";
    const struct {
        bool Muted;
        std::string Standing, Message;
        bool MessageIsTitle;
        std::string Want;
    } cases[] = {
        {false, "", "", false, "Torvel"},
        {true, "", "", false, "Torvel (sound off)"},
        {false, king, "", false, "Torvel" + dash + king},
        {true, king, "", false, "Torvel (sound off)" + dash + king},
        // A brief notice shows over the standing one, after the sound's state.
        {false, king, "Illegal Move", false, "Torvel" + dash + "Illegal Move"},
        {true, "", "Cant Take your Own", false, "Torvel (sound off)" + dash + "Cant Take your Own"},
        // A desktop message is the whole title while it lasts.
        {true, king, "Torvel - saved /tmp/a.png", true, "Torvel - saved /tmp/a.png"},
        {false, "", "Torvel - screenshot not saved: full", true,
         "Torvel - screenshot not saved: full"},
        // Once it has gone, what stands shows again.
        {true, king, "", true, "Torvel (sound off)" + dash + king},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComposeTitle(c.Muted, c.Standing, c.Message, c.MessageIsTitle), c.Want);
    }
}

}  // namespace
