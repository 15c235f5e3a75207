// InputSource: inputs handed over one at a time, in order, from wherever
// they are kept (a script being played, a game being replayed), so that a
// long one is never held whole.
#pragma once

#include "platform/backend.h"

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Next gives the next input; false when there is none left.
    virtual bool Next(PlayerInput& input) = 0;
};
