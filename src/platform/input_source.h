// InputSource: inputs handed over one at a time, in order, from wherever
// they are kept (a script being played, a game being replayed), so that a
// long one is never held whole.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/backend.h"

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Next gives the next input; false when there is none left.
    virtual bool Next(PlayerInput& input) = 0;
};

// InputList: inputs held in memory, handed over in order.
class InputList : public InputSource {
  public:
    InputList() = default;
    explicit InputList(std::vector<PlayerInput> inputs) : inputs_(std::move(inputs)) {}
    bool Next(PlayerInput& input) override {
        if (next_ >= inputs_.size()) return false;
        input = inputs_[next_++];
        return true;
    }

  private:
    std::vector<PlayerInput> inputs_;
    size_t next_ = 0;
};
