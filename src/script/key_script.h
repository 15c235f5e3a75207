// The key script of the headless runner: the keys a scripted game reads,
// and the form in which torvel records a game.
//
// A script is whitespace-separated tokens. Each token is a name (up, down,
// left, right: the two codes 0 then 72, 80, 75 or 77; enter: 13; esc: 27), a
// key code 0..255 in decimal digits, the pair `click SQUARE` on one line
// (squares a1 .. h8): a click on that square of the board, or `takeback`: the
// request to take back the last move (Backspace in the window). A line whose first
// non-blank character is '#' is a comment; a '#' later in a line is an
// ordinary (bad) token. Names and squares are lower case and case-sensitive;
// a code may have leading zeros ("007" is 7); signs, exponents and anything
// above 255 are refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

struct KeyScriptError {
    int Line = 0;          // 1-based line of the bad token
    std::string Token;     // the token in printable form (see PrintableToken)
    std::string Expected;  // what the script needed there, for the message

    // Message: `line 3: bad token "x" (expected ...)`.
    std::string Message() const;
};

// ParseKeyScript checks the whole script before anything runs: on success
// `inputs` holds every key code and click in order (a click as the pixel at
// the centre of its square) and `lines`, when given, the line each came from;
// on the first bad token it returns false, both are empty and `error` names
// the token and its line.
bool ParseKeyScript(std::string_view script, std::vector<PlayerInput>& inputs,
                    KeyScriptError& error, std::vector<int>* lines = nullptr);

// PrintableToken shows a token safely on a terminal: bytes outside printable
// ASCII, and the backslash, are written as \xHH; a long token is cut to its
// first 40 bytes followed by "...".
std::string PrintableToken(std::string_view token);

// KeyScriptWriter writes the key codes a game reads, one at a time, as a
// script that reads back as the same codes: one token a line, an arrow (0
// then 72, 80, 75 or 77) by its name, 13 as enter, 27 as esc, any other code
// in decimal. A 0 is held until the code after it shows whether it began an
// arrow. Cut anywhere, the script still reads as the keys before the cut, or
// not at all: a name cut short is no token; a code cut short reads as a
// smaller code, which does something only for 130 .. 139 (read as 13, Enter),
// codes that no key of the window types.
class KeyScriptWriter {
  public:
    // Add gives the text for one more code; empty while a 0 is held.
    std::string Add(uint8_t code);
    // Held tells whether a 0 is held; Drop forgets it.
    bool Held() const { return zeroHeld_; }
    void Drop() { zeroHeld_ = false; }

  private:
    bool zeroHeld_ = false;
};
