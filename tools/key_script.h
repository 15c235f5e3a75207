// The key script of the headless runner: the keys a scripted game reads.
//
// A script is whitespace-separated tokens. Each token is a name (up, down,
// left, right: the two codes 0 then 72, 80, 75 or 77; enter: 13; esc: 27) or
// a key code 0..255 in decimal digits. A line whose first non-blank character
// is '#' is a comment; a '#' later in a line is an ordinary (bad) token.
// Names are lower case and case-sensitive; a code may have leading zeros
// ("007" is 7); signs, exponents and anything above 255 are refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KeyScriptError {
    int Line = 0;       // 1-based line of the bad token
    std::string Token;  // the token in printable form (see PrintableToken)
};

// ParseKeyScript checks the whole script before anything runs: on success
// `codes` holds every key code in order; on the first bad token it returns
// false, `codes` is empty and `error` names the token and its line.
bool ParseKeyScript(std::string_view script, std::vector<uint8_t>& codes, KeyScriptError& error);

// PrintableToken shows a token safely on a terminal: bytes outside printable
// ASCII, and the backslash, are written as \xHH; a long token is cut to its
// first 40 bytes followed by "...".
std::string PrintableToken(std::string_view token);
