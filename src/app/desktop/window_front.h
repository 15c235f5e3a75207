// WindowFront: the window's session's front end: the notices in the title (a
// derived front hands the title's notice texts to the window). A message of
// the session's own (the recording stopped) goes to standard error, for a
// player who started torvel from a terminal, and stays in the title, before
// the game's standing notice, until the program ends: what it says stays
// true. The window has no screen reader's lines.
#pragma once

#include <string>

#include "app/common/session.h"

class WindowFront : public SessionFront {
  public:
    void ShowNotice(const char* text) final;
    void Tell(const std::string& message) final;

  protected:
    // ShowStanding shows the title's standing notice ("": none).
    virtual void ShowStanding(const char* text) = 0;

  private:
    void Show();

    std::string told_;    // the session's messages, "; " between them
    std::string notice_;  // the game's standing notice
};
