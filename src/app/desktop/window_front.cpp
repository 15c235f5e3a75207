// The window's session's front end.
#include "app/desktop/window_front.h"

#include <cstdio>

// Messages pile up in told_ while a notice replaces the one before, and either change rebuilds the
// whole title: "a; b; n" after two messages and a notice.
void WindowFront::ShowNotice(const char* text) {
    notice_ = text;
    Show();
}

void WindowFront::Tell(const std::string& message) {
    std::fprintf(stderr, "torvel: %s\n", message.c_str());
    told_ += (told_.empty() ? "" : "; ") + message;
    Show();
}

void WindowFront::Show() {
    const std::string between = !told_.empty() && !notice_.empty() ? "; " : "";
    ShowStanding((told_ + between + notice_).c_str());
}
