// The headless backend. Every event is formatted into a buffer on the stack,
// so that reporting it allocates nothing and the engine's allocation counts
// stay zero while it runs under this backend.
#include "backends/headless/headless_backend.h"

#include <cstdio>
#include <cstring>
#include <utility>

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
        std::snprintf(cause, static_cast<size_t>(causeSize),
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
    if (input.What == PlayerInput::Kind::Click) {
        char line[32];
        std::snprintf(line, sizeof line, "click %d %d", input.X, input.Y);
        Emit(line);
    } else {
        Emit("newgame");
    }
    return input;
}

void HeadlessBackend::ClickKeyRead(uint8_t code) {
    EmitKey(code);
}

void HeadlessBackend::EmitKey(uint8_t code) {
    char line[32];
    std::snprintf(line, sizeof line, "key %d", code);
    Emit(line);
}

void HeadlessBackend::StartTone(int hz) {
    toneHz_ = hz;
    char line[32];
    std::snprintf(line, sizeof line, "sound %d", hz);
    Emit(line);
}

void HeadlessBackend::StopTone() {
    toneHz_ = 0;
    Emit("nosound");
}

void HeadlessBackend::Wait(int ms) {
    totalWaitMs_ += ms;
    char line[32];
    std::snprintf(line, sizeof line, "delay %d", ms);
    Emit(line);
}

void HeadlessBackend::EndProgram(int code) {
    char line[32];
    std::snprintf(line, sizeof line, "exit %d", code);
    Emit(line);
    throw ProgramEnded{code};
}

void HeadlessBackend::TextDrawn(int x, int y, int colour, int size, const char* text) {
    char line[LineSize];
    FormatTextEvent(line, sizeof line, x, y, colour, size, text);
    Emit(line);
}

// FormatTextEvent: a text too long for `out` is cut, never between a
// backslash and the character it escapes, and the line still ends in a quote.
void FormatTextEvent(char* out, size_t size, int x, int y, int colour, int textSize,
                     const char* text) {
    if (size == 0) return;
    int head = std::snprintf(out, size, "text %d %d %d %d \"", x, y, colour, textSize);
    if (head < 0 || static_cast<size_t>(head) + 2 > size) {  // no room for the closing quote
        out[0] = '\0';
        return;
    }
    size_t at = static_cast<size_t>(head);
    const size_t last = size - 2;  // room kept for the closing quote and the NUL
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        bool escaped = *c == '"' || *c == '\\';
        if (at + (escaped ? 2 : 1) > last) break;
        if (escaped) out[at++] = '\\';
        out[at++] = *c;
    }
    out[at++] = '"';
    out[at] = '\0';
}
