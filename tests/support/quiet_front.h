// QuietFront: a session's front end that shows and tells nothing, for the
// tests that play a game on a session for what it records; PlayOnSession
// plays one.
#pragma once

#include <string>
#include <vector>

#include "app/common/session.h"
#include "backends/headless/headless_backend.h"
#include "support/played_game.h"

class QuietFront : public SessionFront {
  public:
    void ShowNotice(const char*) override {}
    void FlashNotice(const char*, int) override {}
    void Tell(const std::string&) override {}
};

// PlayOnSession plays `inputs` from start-up on a session over `machine`.
inline void PlayOnSession(Session& session, HeadlessBackend& machine,
                          const std::vector<PlayerInput>& inputs) {
    machine.SetInputs(inputs);
    session.Use();
    PlayFromStartUp();
}
