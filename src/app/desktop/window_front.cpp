// The window's session's front end.
#include "app/desktop/window_front.h"

#include <cstdio>

void WindowFront::Tell(const std::string& message) {
    std::fprintf(stderr, "torvel: %s\n", message.c_str());
    FlashNotice(message.c_str(), MessageMs);
}
