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
#include "platform/input_source.h"

struct KeyScriptError {
    int Line = 0;          // 1-based line of the bad token
    std::string Token;     // the token in printable form (see PrintableToken)
    std::string Expected;  // what the script needed there, for the message

    // Message: `line 3: bad token "x" (expected ...)`.
    std::string Message() const;
};

// ScriptBytes: where a script's bytes come from, a piece at a time.
class ScriptBytes {
  public:
    virtual ~ScriptBytes() = default;
    // Piece gives the next bytes, valid until the next call (empty: the
    // end); false when they cannot be read, with `problem` saying why.
    virtual bool Piece(std::string_view& piece, std::string& problem) = 0;
};

// KeyScriptReader reads a script as a stream, in memory that does not grow
// with it: Next gives its inputs in order (a click as the pixel at the
// centre of its square), however the bytes are cut into pieces, even in the
// middle of a token. It stops at the end, at the first bad token, or when
// the bytes cannot be read; Stopped says which.
class KeyScriptReader final : public InputSource {
  public:
    enum class Stop { Reading, End, BadToken, ReadFailed };

    explicit KeyScriptReader(ScriptBytes& bytes) : bytes_(bytes) {}
    KeyScriptReader(const KeyScriptReader&) = delete;
    KeyScriptReader& operator=(const KeyScriptReader&) = delete;

    bool Next(PlayerInput& input) override;
    // Line: the 1-based line of the input Next gave last.
    int Line() const { return inputLine_; }
    // End: how many bytes of the script lie before the end of the token of
    // the input Next gave last, a place to cut the script so that it reads as
    // the inputs so far, its comments and tokens as they were written.
    size_t End() const { return inputEnd_; }
    Stop Stopped() const { return stop_; }
    // Error: the bad token, once stopped at one.
    const KeyScriptError& Error() const { return error_; }
    // ReadProblem: why the bytes could not be read, once stopped so.
    const std::string& ReadProblem() const { return readProblem_; }

  private:
    static constexpr size_t HeadSize = 41;  // enough to show a token cut (PrintableToken)

    bool TokenEnded(PlayerInput& input);
    void TakeTokenPart(std::string_view part);
    void Refuse(std::string_view token, const char* expected);

    ScriptBytes& bytes_;
    std::string_view piece_;
    size_t at_ = 0;              // the next byte of piece_ to look at
    size_t pieceStart_ = 0;      // the bytes of the pieces before piece_
    size_t inputEnd_ = 0;        // End()
    bool bytesEnded_ = false;    // the last piece has been taken
    int line_ = 1;               // the line being read
    int inputLine_ = 0;          // the line of the last input given
    bool lineStart_ = true;      // nothing but blanks seen on this line yet
    bool comment_ = false;       // in a comment line, up to its end
    bool clickWaiting_ = false;  // a click's square is the next token
    bool secondWaiting_ = false;
    uint8_t second_ = 0;  // an arrow's second code, given next
    // The token being read: its size, its first bytes, and its value while
    // it is all digits and no more than 255.
    size_t tokenSize_ = 0;
    char head_[HeadSize] = {};
    bool digits_ = false;
    int value_ = 0;
    Stop stop_ = Stop::Reading;
    KeyScriptError error_;
    std::string readProblem_;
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
