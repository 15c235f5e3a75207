// Fuzz target over the key-script reader: any bytes are read without fault,
// and the result agrees with a plain second reading of the same rules: a
// '#' as a line's first non-blank character starts a comment, tokens are
// separated by blanks, each is a lower-case key name or 0..255 in digits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "key_script.h"

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// TokenCodes: the codes of one token, or false.
bool TokenCodes(std::string_view token, std::vector<uint8_t>& codes) {
    if (token == "up" || token == "down" || token == "left" || token == "right") {
        codes.push_back(0);
        codes.push_back(token == "up" ? 72 : token == "down" ? 80 : token == "left" ? 75 : 77);
        return true;
    }
    if (token == "enter" || token == "esc") {
        codes.push_back(token == "enter" ? 13 : 27);
        return true;
    }
    size_t first = token.find_first_not_of('0');  // leading zeros are allowed
    std::string_view digits =
        first == std::string_view::npos ? std::string_view("0") : token.substr(first);
    if (digits.size() > 3) return false;
    if (token.find_first_not_of("0123456789") != std::string_view::npos) return false;
    int value = std::atoi(std::string(digits).c_str());
    if (value > 255) return false;
    codes.push_back(static_cast<uint8_t>(value));
    return true;
}

// ReadLineByLine: the reference reading; returns the bad token's line or 0.
int ReadLineByLine(std::string_view script, std::vector<uint8_t>& codes, std::string& badToken) {
    int line = 0;
    size_t start = 0;
    while (start <= script.size()) {
        ++line;
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        std::string_view text = script.substr(start, end - start);
        size_t at = 0;
        while (at < text.size() && Blank(text[at])) ++at;
        if (at < text.size() && text[at] != '#') {
            while (at < text.size()) {
                size_t stop = at;
                while (stop < text.size() && !Blank(text[stop])) ++stop;
                if (!TokenCodes(text.substr(at, stop - at), codes)) {
                    badToken = std::string(text.substr(at, stop - at));
                    return line;
                }
                at = stop;
                while (at < text.size() && Blank(text[at])) ++at;
            }
        }
        start = end + 1;
    }
    return 0;
}

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "key script fault: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> codes{1, 2, 3};  // whatever was there before must go
    KeyScriptError error;
    const bool ok = ParseKeyScript(script, codes, error);

    std::vector<uint8_t> expected;
    std::string badToken;
    const int badLine = ReadLineByLine(script, expected, badToken);
    if (ok != (badLine == 0))
        Fault("the reader and the reference disagree on whether the script is good");
    if (ok) {
        if (codes != expected) Fault("the codes differ from the reference's");
        // Written back as plain codes, the script reads the same.
        std::string again;
        for (uint8_t c : codes) again += std::to_string(c) + (c % 3 == 0 ? "\n" : " ");
        std::vector<uint8_t> reread;
        KeyScriptError unused;
        if (!ParseKeyScript(again, reread, unused) || reread != codes)
            Fault("codes written back read differently");
        return 0;
    }
    if (!codes.empty()) Fault("a refused script left codes");
    if (error.Line != badLine) Fault("the bad token's line differs from the reference's");
    if (error.Token != PrintableToken(badToken))
        Fault("the bad token differs from the reference's");
    for (char c : error.Token)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            Fault("the reported token is not printable");
    if (error.Token.size() > 4 * 40 + 3) Fault("the reported token is not cut");
    return 0;
}
