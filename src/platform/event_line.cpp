// The event log's lines. They are formatted into the caller's buffer, so that
// reporting an event allocates nothing and the engine's allocation counts
// stay zero while it runs.
#include "platform/event_line.h"

#include "platform/format_text.h"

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

void FormatNumberEvent(char* out, size_t size, const char* event, int value) {
    if (size == 0) return;
    FormatText(out, size, "%s %d", event, value);
}

void FormatInputEvent(char* out, size_t size, const PlayerInput& input) {
    if (size == 0) return;
    switch (input.What) {
        case PlayerInput::Kind::Key:
            FormatNumberEvent(out, size, "key", input.Code);
            break;
        case PlayerInput::Kind::Click:
            FormatText(out, size, "click %d %d", input.X, input.Y);
            break;
        case PlayerInput::Kind::NewGame:
            FormatText(out, size, "newgame");
            break;
    }
}
