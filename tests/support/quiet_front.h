// QuietFront: a session's front end that shows and tells nothing, for the
// tests that play a game on a session for what it records.
#pragma once

#include <string>

#include "app/common/session.h"

class QuietFront : public SessionFront {
  public:
    void ShowNotice(const char*) override {}
    void FlashNotice(const char*, int) override {}
    void Tell(const std::string&) override {}
};
