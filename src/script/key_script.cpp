// The key script reader and writer.
#include "script/key_script.h"

#include "platform/keyboard.h"
#include "platform/printable_text.h"
#include "screen/layout.h"

namespace {

constexpr char KeyExpected[] =
    "up, down, left, right, enter, esc, click SQUARE or a key code 0..255";
constexpr char SquareExpected[] = "a square a1 .. h8 after click, on the same line";

struct Name {
    std::string_view Text;
    uint8_t First, Second;  // Second 0: a single code
};
using namespace KeyCode;
constexpr Name Names[] = {
    {"up", ArrowPrefix, Up},       {"down", ArrowPrefix, Down}, {"left", ArrowPrefix, Left},
    {"right", ArrowPrefix, Right}, {"enter", Enter, 0},         {"esc", Esc, 0},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// AppendKey adds the codes of one key token; false when it is not a key.
bool AppendKey(std::string_view token, std::vector<PlayerInput>& inputs) {
    for (const Name& name : Names) {
        if (token != name.Text) continue;
        inputs.push_back(PlayerInput::Key(name.First));
        if (name.Second != 0) inputs.push_back(PlayerInput::Key(name.Second));
        return true;
    }
    int value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > 255) return false;  // also keeps long digit strings from overflowing
    }
    inputs.push_back(PlayerInput::Key(static_cast<uint8_t>(value)));
    return true;
}

// AppendClick adds a click on the centre pixel of a square named like "e4".
bool AppendClick(std::string_view square, std::vector<PlayerInput>& inputs) {
    if (square.size() != 2 || square[0] < 'a' || square[0] > 'h' || square[1] < '1' ||
        square[1] > '8') {
        return false;
    }
    const int file = square[0] - 'a' + 1, rank = square[1] - '0';
    inputs.push_back(
        PlayerInput::Click(SquareLeft(file) + SquareSize / 2, SquareTop(rank) + SquareSize / 2));
    return true;
}

}  // namespace

bool ParseKeyScript(std::string_view script, std::vector<PlayerInput>& inputs,
                    KeyScriptError& error, std::vector<int>* lines) {
    inputs.clear();
    if (lines != nullptr) lines->clear();
    int line = 1;
    bool lineStart = true;      // nothing but blanks seen on this line yet
    bool clickWaiting = false;  // a click's square is the next token
    std::string_view click;     // that click token, for the message
    size_t at = 0;
    auto refuse = [&](std::string_view token, const char* expected) {
        inputs.clear();
        if (lines != nullptr) lines->clear();
        error.Line = line;
        error.Token = PrintableToken(token);
        error.Expected = expected;
        return false;
    };
    while (at < script.size()) {
        char c = script[at];
        if (c == '\n') {
            if (clickWaiting) return refuse(click, SquareExpected);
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
            if (clickWaiting) {
                if (!AppendClick(token, inputs)) return refuse(token, SquareExpected);
                clickWaiting = false;
            } else if (token == "click") {
                clickWaiting = true;
                click = token;
            } else if (token == "takeback") {
                inputs.push_back(PlayerInput::TakeBack());
            } else if (!AppendKey(token, inputs)) {
                return refuse(token, KeyExpected);
            }
            if (lines != nullptr) lines->resize(inputs.size(), line);
            lineStart = false;
            at = end;
        }
    }
    if (clickWaiting) return refuse(click, SquareExpected);
    return true;
}

std::string KeyScriptError::Message() const {
    return "line " + std::to_string(Line) + ": bad token \"" + Token + "\" (expected " + Expected +
           ")";
}

std::string PrintableToken(std::string_view token) {
    return PrintableText(token, 40);
}

std::string KeyScriptWriter::Add(uint8_t code) {
    std::string text;
    if (zeroHeld_) {
        zeroHeld_ = false;
        for (const Name& name : Names) {
            if (name.First == ArrowPrefix && name.Second == code)
                return std::string(name.Text) + "\n";
        }
        text = "0\n";
    }
    if (code == 0) {
        zeroHeld_ = true;
        return text;
    }
    for (const Name& name : Names) {
        if (name.First == code && name.Second == 0) return text + std::string(name.Text) + "\n";
    }
    return text + std::to_string(code) + "\n";
}
