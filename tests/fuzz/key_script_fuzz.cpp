// Fuzz target over the key-script reader: any bytes are read without fault,
// and the result agrees with a plain second reading of the same rules: a
// '#' as a line's first non-blank character starts a comment, tokens are
// separated by blanks, each is a lower-case key name or 0..255 in digits, or
// "click" followed on the same line by a square a1..h8. Codes written back
// by the recording's writer read as the same codes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "script/key_script.h"
#include "support/script_pieces.h"

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// TokenCodes: the codes of one token, or false.
bool TokenCodes(std::string_view token, std::vector<PlayerInput>& codes) {
    if (token == "up" || token == "down" || token == "left" || token == "right") {
        codes.push_back(PlayerInput::Key(0));
        codes.push_back(PlayerInput::Key(token == "up"     ? 72
                                         : token == "down" ? 80
                                         : token == "left" ? 75
                                                           : 77));
        return true;
    }
    if (token == "enter" || token == "esc") {
        codes.push_back(PlayerInput::Key(token == "enter" ? 13 : 27));
        return true;
    }
    if (token == "takeback") {
        codes.push_back(PlayerInput::TakeBack());
        return true;
    }
    size_t first = token.find_first_not_of('0');  // leading zeros are allowed
    std::string_view digits =
        first == std::string_view::npos ? std::string_view("0") : token.substr(first);
    if (digits.size() > 3) return false;
    if (token.find_first_not_of("0123456789") != std::string_view::npos) return false;
    int value = std::atoi(std::string(digits).c_str());
    if (value > 255) return false;
    codes.push_back(PlayerInput::Key(static_cast<uint8_t>(value)));
    return true;
}

// SquareClick: the click on a square named "a1" .. "h8", at the centre of
// its 40 x 40 pixels (file a from x 30, rank 8 from y 130), or false.
bool SquareClick(std::string_view token, std::vector<PlayerInput>& codes) {
    if (token.size() != 2 || token[0] < 'a' || token[0] > 'h' || token[1] < '1' || token[1] > '8')
        return false;
    codes.push_back(
        PlayerInput::Click(30 + 40 * (token[0] - 'a') + 20, 130 + 40 * ('8' - token[1]) + 20));
    return true;
}

// ReadLineByLine: the reference reading; returns the bad token's line or 0.
int ReadLineByLine(std::string_view script, std::vector<PlayerInput>& codes,
                   std::string& badToken) {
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
            std::string_view click;  // a click waiting for its square
            while (at < text.size()) {
                size_t stop = at;
                while (stop < text.size() && !Blank(text[stop])) ++stop;
                const std::string_view token = text.substr(at, stop - at);
                const bool good = !click.empty()     ? SquareClick(token, codes)
                                  : token == "click" ? true
                                                     : TokenCodes(token, codes);
                if (!good) {
                    badToken = std::string(token);
                    return line;
                }
                click = click.empty() && token == "click" ? token : std::string_view();
                at = stop;
                while (at < text.size() && Blank(text[at])) ++at;
            }
            if (!click.empty()) {
                badToken = "click";
                return line;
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
    std::vector<PlayerInput> codes{PlayerInput::Key(1)};  // whatever was there before must go
    std::vector<int> lines{4};
    KeyScriptError error;
    const bool ok = ParseKeyScript(script, codes, error, &lines);

    // Read as a stream in small pieces, the script gives the same.
    ScriptPieces pieces(script, size == 0 ? 1 : 1 + data[0] % 7);
    KeyScriptReader reader(pieces);
    std::vector<PlayerInput> streamed;
    std::vector<int> streamedLines;
    PlayerInput input;
    while (reader.Next(input)) {
        streamed.push_back(input);
        streamedLines.push_back(reader.Line());
    }
    if ((reader.Stopped() == KeyScriptReader::Stop::End) != ok)
        Fault("read in pieces, the script is taken or refused otherwise");
    if (ok && (streamed != codes || streamedLines != lines))
        Fault("read in pieces, the script gives other inputs or lines");
    if (!ok && (reader.Error().Line != error.Line || reader.Error().Token != error.Token ||
                reader.Error().Expected != error.Expected))
        Fault("read in pieces, the script's bad token is another");

    std::vector<PlayerInput> expected;
    std::string badToken;
    const int badLine = ReadLineByLine(script, expected, badToken);
    if (ok != (badLine == 0))
        Fault("the reader and the reference disagree on whether the script is good");
    if (ok) {
        if (codes != expected) Fault("the codes differ from the reference's");
        if (lines.size() != codes.size()) Fault("not one line for each input");
        // Written back as plain codes, and by the recording's writer, the
        // script's keys read the same.
        std::string again, recorded;
        std::vector<PlayerInput> keys;
        KeyScriptWriter writer;
        for (const PlayerInput& c : codes) {
            if (c.What != PlayerInput::Kind::Key) continue;
            keys.push_back(c);
            again += std::to_string(c.Code) + (c.Code % 3 == 0 ? "\n" : " ");
            recorded += writer.Add(c.Code);
        }
        if (writer.Held()) recorded += "0\n";
        std::vector<PlayerInput> reread;
        KeyScriptError unused;
        if (!ParseKeyScript(again, reread, unused) || reread != keys)
            Fault("codes written back read differently");
        if (!ParseKeyScript(recorded, reread, unused) || reread != keys)
            Fault("codes written by the recording's writer read differently");
        return 0;
    }
    if (!codes.empty() || !lines.empty()) Fault("a refused script left codes");
    if (error.Line != badLine) Fault("the bad token's line differs from the reference's");
    if (error.Token != PrintableToken(badToken))
        Fault("the bad token differs from the reference's");
    for (char c : error.Token)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            Fault("the reported token is not printable");
    if (error.Token.size() > 4 * 40 + 3) Fault("the reported token is not cut");
    return 0;
}
