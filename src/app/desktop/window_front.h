// WindowFront: the window's session's front end. The notices show in the
// window's title (a derived front hands them to the window); a message of the
// session's own (the recording stopped) goes to standard error too, for a
// player who started torvel from a terminal. The window has no screen
// reader's lines.
#pragma once

#include <string>

#include "app/common/session.h"

class WindowFront : public SessionFront {
  public:
    static constexpr int MessageMs = 10000;  // how long a message of the session's stays

    void Tell(const std::string& message) override;
};
