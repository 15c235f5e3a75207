// The headless backend. Every event is formatted into a buffer on the stack,
// so that reporting it allocates nothing and the engine's allocation counts
// stay zero while it runs under this backend.
#include "backends/headless/headless_backend.h"

#include <utility>

#include "platform/format_text.h"

namespace {
constexpr size_t LineSize = 512;  // a text of 25 characters needs about 80
}

HeadlessBackend::HeadlessBackend(std::vector<uint8_t> keys, EventSink* sink) : sink_(sink) {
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

void HeadlessBackend::Emit(const char* line) {
    if (sink_ != nullptr) sink_->Event(line);
}

bool HeadlessBackend::OpenDisplay(char* cause, int causeSize) {
    if (!displayMissing_) return true;
    if (causeSize > 0) {
        FormatText(cause, static_cast<size_t>(causeSize),
                   "no display: the headless display is switched off");
    }
    return false;
}

uint8_t HeadlessBackend::NextKeyCode() {
    while (next_ < inputs_.size() && inputs_[next_].What != PlayerInput::Kind::Key) ++next_;
    if (next_ >= inputs_.size()) {
        Emit("eof");
        throw KeysRanOut{};
    }
    uint8_t code = inputs_[next_++].Code;
    EmitKey(code);
    return code;
}

// NextInput leaves keys to NextKeyCode, so that a backend built on this one
// that hands out keys of its own still gives them.
PlayerInput HeadlessBackend::NextInput() {
    if (next_ >= inputs_.size() || inputs_[next_].What == PlayerInput::Kind::Key) {
        return PlayerInput::Key(NextKeyCode());
    }
    const PlayerInput input = inputs_[next_++];
    char line[32];
    FormatInputEvent(line, sizeof line, input);
    Emit(line);
    return input;
}

void HeadlessBackend::ClickKeyRead(uint8_t code) {
    EmitKey(code);
}

void HeadlessBackend::EmitKey(uint8_t code) {
    char line[32];
    FormatNumberEvent(line, sizeof line, "key", code);
    Emit(line);
}

void HeadlessBackend::StartTone(int hz) {
    toneHz_ = hz;
    char line[32];
    FormatNumberEvent(line, sizeof line, "sound", hz);
    Emit(line);
}

void HeadlessBackend::StopTone() {
    toneHz_ = 0;
    Emit("nosound");
}

void HeadlessBackend::Wait(int ms) {
    totalWaitMs_ += ms;
    char line[32];
    FormatNumberEvent(line, sizeof line, "delay", ms);
    Emit(line);
}

void HeadlessBackend::EndProgram(int code) {
    char line[32];
    FormatNumberEvent(line, sizeof line, "exit", code);
    Emit(line);
    throw ProgramEnded{code};
}

void HeadlessBackend::TextDrawn(int x, int y, int colour, int size, const char* text) {
    char line[LineSize];
    FormatTextEvent(line, sizeof line, x, y, colour, size, text);
    Emit(line);
}
