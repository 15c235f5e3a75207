// The event log's lines.
#include "platform/event_log.h"

#include <cstdlib>

#include "platform/format_text.h"

namespace {
constexpr size_t LineSize = 512;  // a text of 25 characters needs about 80
}

// FormatTextEvent: a text too long for `out` is cut, never between a
// backslash and the character it escapes, and the line still ends in a quote.
void FormatTextEvent(char* out, size_t size, int x, int y, int colour, int textSize,
                     const char* text) {
    if (size == 0) return;
    int head = FormatText(out, size, "text %d %d %d %d \"", x, y, colour, textSize);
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

void EventLog::WriteNumber(const char* event, int value) {
    if (sink_ == nullptr || quiet_) return;
    char line[32];
    FormatText(line, sizeof line, "%s %d", event, value);
    Write(line);
}

PlayerInput EventLog::NextInput() {
    const PlayerInput input = next_.NextInput();
    switch (input.What) {
        case PlayerInput::Kind::Key:
            WriteNumber("key", input.Code);
            break;
        case PlayerInput::Kind::Click:
            if (sink_ != nullptr) {
                char line[32];
                FormatText(line, sizeof line, "click %d %d", input.X, input.Y);
                Write(line);
            }
            break;
        case PlayerInput::Kind::NewGame:
            Write("newgame");
            break;
        case PlayerInput::Kind::TakeBack:
            Write("takeback");
            break;
        case PlayerInput::Kind::Review:  // the session's, which never hands it on
            break;
    }
    return input;
}

void EventLog::StartTone(int hz) {
    WriteNumber("sound", hz);
    next_.StartTone(hz);
}

void EventLog::StopTone() {
    Write("nosound");
    next_.StopTone();
}

void EventLog::Wait(int ms) {
    WriteNumber("delay", ms);
    next_.Wait(ms);
}

void EventLog::EndProgram(int code) {
    WriteNumber("exit", code);
    next_.EndProgram(code);
    std::abort();  // EndProgram never returns; this keeps the promise if one did
}

void EventLog::TextDrawn(int x, int y, int colour, int size, const char* text) {
    if (sink_ != nullptr && !quiet_) {
        char line[LineSize];
        FormatTextEvent(line, sizeof line, x, y, colour, size, text);
        Write(line);
    }
    if (watcher_ != nullptr) watcher_->TextDrawn(x, y, colour, size, text);
}

void EventLog::ClickKeyRead(uint8_t code) {
    WriteNumber("key", code);
    if (watcher_ != nullptr) watcher_->ClickKeyRead(code);
}
