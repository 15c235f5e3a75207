// The window's title.
#include "backends/sdl/window_title.h"

std::string ComposeTitle(bool muted, const std::string& standing, const std::string& message,
                         bool messageIsTitle) {
    // This early return also leaves out the sound-off mark; an empty `message` makes the flag
    // irrelevant.
    if (!message.empty() && messageIsTitle) return message;
    std::string title = muted ? "Torvel (sound off)" : "Torvel";
    const std::string& notice = message.empty() ? standing : message;
    // With both texts empty, the dash is left out too.
    if (!notice.empty()) title += TitleDash + notice;
    return title;
}
