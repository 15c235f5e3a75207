// The key script reader.
#include "key_script.h"

#include "platform/printable_text.h"

namespace {

// Turns the text of a key script into the codes a scripted game reads, or refuses all of it at the
// first bad token. ParseKeyScript walks the text once, counting lines and cutting tokens at the
// characters IsBlank accepts, and AppendToken adds the one or two codes of each.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// AppendToken adds the codes of one token; false when it is not a key.
bool AppendToken(std::string_view token, std::vector<uint8_t>& codes) {
    struct Name {
        std::string_view Text;
        uint8_t First, Second;  // Second 0: a single code
    };
    static constexpr Name Names[] = {
        {"up", 0, 72},    {"down", 0, 80},  {"left", 0, 75},
        {"right", 0, 77}, {"enter", 13, 0}, {"esc", 27, 0},
    };
    for (const Name& name : Names) {
        if (token != name.Text) continue;
        codes.push_back(name.First);
        if (name.Second != 0) codes.push_back(name.Second);
        return true;
    }
    // The token has at least one character, as ParseKeyScript starts it at a non-blank. "104" goes
    // through 1, 10 and 104; "256" fails on its last digit.
    int value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > 255) return false;  // also keeps long digit strings from overflowing
    }
    codes.push_back(static_cast<uint8_t>(value));
    return true;
}

}  // namespace

bool ParseKeyScript(std::string_view script, std::vector<uint8_t>& codes, KeyScriptError& error) {
    codes.clear();
    int line = 1;
    bool lineStart = true;  // nothing but blanks seen on this line yet
    size_t at = 0;
    while (at < script.size()) {
        char c = script[at];
        if (c == '\n') {
            // A comment is skipped up to its newline, not past it, so that its line is counted
            // here too.
            ++line;
            lineStart = true;
            ++at;
        } else if (IsBlank(c)) {
            ++at;
        } else if (c == '#' && lineStart) {
            while (at < script.size() && script[at] != '\n') ++at;
        } else {
            size_t end = at;
            while (end < script.size() && !IsBlank(script[end])) ++end;
            std::string_view token = script.substr(at, end - at);
            if (!AppendToken(token, codes)) {
                // Drops the codes of the good tokens before this one, so a caller cannot play half
                // a script.
                codes.clear();
                error.Line = line;
                error.Token = PrintableToken(token);
                return false;
            }
            lineStart = false;
            at = end;
        }
    }
    return true;
}

std::string PrintableToken(std::string_view token) {
    return PrintableText(token, 40);
}
