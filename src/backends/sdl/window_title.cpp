// The window's title.
#include "backends/sdl/window_title.h"

std::string ComposeTitle(bool muted, const std::string& standing, const std::string& message,
                         bool messageIsTitle) {
    if (!message.empty() && messageIsTitle) return message;
    std::string title = muted ? "Torvel (sound off)" : "Torvel";
    // A brief notice hides the standing one only while `message` is filled; an empty one brings it
    // back. The sound's state stays in front of either, unlike with a desktop message, returned
    // above.
    const std::string& notice = message.empty() ? standing : message;
    if (!notice.empty()) title += TitleDash + notice;
    return title;
}

std::string DroppedKeysMessage(int count) {
    return count == 1 ? "1 key typed ahead was dropped (too many waiting)"
                      : std::to_string(count) + " keys typed ahead were dropped (too many waiting)";
}
