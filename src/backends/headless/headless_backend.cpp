// The headless backend.
#include "backends/headless/headless_backend.h"

#include <utility>

#include "platform/format_text.h"

// Feeds the game from a preset list, read through next_, or from a source when one is set, and
// throws KeysRanOut once that has no more.
HeadlessBackend::HeadlessBackend(std::vector<uint8_t> keys) {
    SetKeys(std::move(keys));
}

void HeadlessBackend::SetKeys(std::vector<uint8_t> keys) {
    inputs_.clear();
    inputs_.reserve(keys.size());
    for (uint8_t code : keys) inputs_.push_back(PlayerInput::Key(code));
    next_ = 0;
}

void HeadlessBackend::SetInputs(std::vector<PlayerInput> inputs) {
    inputs_ = std::move(inputs);
    next_ = 0;
}

bool HeadlessBackend::OpenDisplay(char* cause, int causeSize) {
    if (!displayMissing_) return true;
    // A negative size cast to size_t would become a huge one.
    if (causeSize > 0) {
        FormatText(cause, static_cast<size_t>(causeSize),
                   "no display: the headless display is switched off");
    }
    return false;
}

PlayerInput HeadlessBackend::NextInput() {
    PlayerInput input;
    // A source takes precedence, and next_ then stays where it is.
    if (source_ != nullptr ? source_->Next(input) : next_ < inputs_.size()) {
        return source_ != nullptr ? input : inputs_[next_++];
    }
    // Told first, since the throw leaves this method.
    if (endLog_ != nullptr) endLog_->InputsEnded();
    throw KeysRanOut{};
}
