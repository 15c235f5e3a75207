// The key script reader and writer.
#include "script/key_script.h"

#include <algorithm>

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
// Used in both directions: TokenEnded looks up a name to get its codes, KeyScriptWriter::Add looks
// up codes to get the name. An entry added here therefore changes what is recorded as well as what
// is read.
constexpr Name Names[] = {
    {"up", ArrowPrefix, Up},       {"down", ArrowPrefix, Down}, {"left", ArrowPrefix, Left},
    {"right", ArrowPrefix, Right}, {"enter", Enter, 0},         {"esc", Esc, 0},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// WholeText: a script already in memory, as one piece.
class WholeText : public ScriptBytes {
  public:
    explicit WholeText(std::string_view text) : text_(text) {}
    // The first call hands over the whole text and the next an empty piece, which Next takes as
    // the end. Only a view is kept, so the text must outlive the reader.
    bool Piece(std::string_view& piece, std::string& /*problem*/) override {
        piece = text_;
        text_ = {};
        return true;
    }

  private:
    std::string_view text_;
};

}  // namespace

// The position, the token so far and the line all live in members, so a call resumes where the
// last one stopped and "u" followed by "p" in the next piece still reads as "up". Once stop_ has
// left Reading, further calls return false.
bool KeyScriptReader::Next(PlayerInput& input) {
    if (secondWaiting_) {
        secondWaiting_ = false;
        input = PlayerInput::Key(second_);
        return true;
    }
    while (stop_ == Stop::Reading) {
        if (at_ == piece_.size()) {
            if (!bytesEnded_) {
                // Must run before piece_ is replaced, since it adds the old piece's size; End()
                // relies on the sum.
                pieceStart_ += piece_.size();
                at_ = 0;
                piece_ = {};
                if (!bytes_.Piece(piece_, readProblem_)) {
                    stop_ = Stop::ReadFailed;
                    return false;
                }
                bytesEnded_ = piece_.empty();
                continue;
            }
            // The end of the script: it ends the token being read.
            if (tokenSize_ > 0) {
                if (TokenEnded(input)) return true;
                // No input came of the last token. Either it was refused, which ends the loop, or
                // it was a `click`, which the next pass refuses for want of a square.
                continue;
            }
            if (clickWaiting_) {
                Refuse("click", SquareExpected);
                return false;
            }
            stop_ = Stop::End;
            return false;
        }
        const char c = piece_[at_];
        if (comment_) {
            const size_t end = piece_.find('\n', at_);
            // Stops on the newline rather than after it, so the branch below counts the line. With
            // no newline in this piece, comment_ stays set for the next one.
            at_ = end == std::string_view::npos ? piece_.size() : end;
            comment_ = end == std::string_view::npos;
        } else if (tokenSize_ > 0 || !(IsBlank(c) || (c == '#' && lineStart_))) {
            // With a token open, a blank at the start of a new piece also comes here: the part
            // taken is then empty, and the token ends at once.
            size_t end = at_;
            while (end < piece_.size() && !IsBlank(piece_[end])) ++end;
            TakeTokenPart(piece_.substr(at_, end - at_));
            at_ = end;
            // A token at the end of a piece may go on in the next one.
            if (at_ < piece_.size() && TokenEnded(input)) return true;
        } else if (c == '\n') {
            // Checked before line_ moves on, so the error names the line of the `click`.
            if (clickWaiting_) {
                Refuse("click", SquareExpected);
                return false;
            }
            ++line_;
            lineStart_ = true;
            ++at_;
        } else if (c == '#') {
            comment_ = true;
        } else {
            ++at_;
        }
    }
    return false;
}

// tokenSize_ counts the whole token even when head_ is full, which lets TokenEnded tell a long
// token from a short one. Leading zeros don't alter value_, so "007" gives 7.
void KeyScriptReader::TakeTokenPart(std::string_view part) {
    if (tokenSize_ == 0) {
        digits_ = true;
        value_ = 0;
    }
    for (char c : part) {
        if (tokenSize_ < HeadSize) head_[tokenSize_] = c;
        ++tokenSize_;
        if (!digits_) continue;
        if (c < '0' || c > '9') {
            digits_ = false;
        } else {
            value_ = value_ * 10 + (c - '0');
            if (value_ > 255) digits_ = false;  // also keeps long digit strings from overflowing
        }
    }
}

// TokenEnded takes the token just read: true when it gives an input.
bool KeyScriptReader::TokenEnded(PlayerInput& input) {
    // At the end of the script at_ is 0 and pieceStart_ already includes the last piece, so the
    // sum holds there too.
    inputEnd_ = pieceStart_ + at_;
    const std::string_view token(head_, std::min(tokenSize_, HeadSize));
    const size_t size = tokenSize_;
    tokenSize_ = 0;
    lineStart_ = false;
    inputLine_ = line_;
    if (clickWaiting_) {
        // The size is tested first, so token[0] and token[1] exist when they are looked at.
        if (size != 2 || token[0] < 'a' || token[0] > 'h' || token[1] < '1' || token[1] > '8') {
            Refuse(token, SquareExpected);
            return false;
        }
        clickWaiting_ = false;
        const int file = token[0] - 'a' + 1, rank = token[1] - '0';
        // For e2 this is pixel (210, 390): 190 + 20 across and 370 + 20 down, which FileAt and
        // RankAt turn back into 5 and 2.
        input =
            PlayerInput::Click(SquareLeft(file) + SquareSize / 2, SquareTop(rank) + SquareSize / 2);
        return true;
    }
    if (token == "click") {
        // False here means "no input yet": stop_ is still Reading, so Next carries on to the
        // square. After Refuse the same false ends the loop.
        clickWaiting_ = true;
        return false;
    }
    if (token == "takeback") {
        input = PlayerInput::TakeBack();
        return true;
    }
    for (const Name& name : Names) {
        if (token != name.Text) continue;
        input = PlayerInput::Key(name.First);
        // An arrow is two inputs from one token: "up" gives 0 now and 72 on the next call, both
        // with the same Line() and End().
        secondWaiting_ = name.Second != 0;
        second_ = name.Second;
        return true;
    }
    if (digits_) {
        input = PlayerInput::Key(static_cast<uint8_t>(value_));
        return true;
    }
    Refuse(size > HeadSize ? std::string_view(head_, HeadSize) : token, KeyExpected);
    return false;
}

void KeyScriptReader::Refuse(std::string_view token, const char* expected) {
    stop_ = Stop::BadToken;
    error_.Line = line_;
    error_.Token = PrintableToken(token);
    error_.Expected = expected;
}

bool ParseKeyScript(std::string_view script, std::vector<PlayerInput>& inputs,
                    KeyScriptError& error, std::vector<int>* lines) {
    inputs.clear();
    if (lines != nullptr) lines->clear();
    WholeText text(script);
    KeyScriptReader reader(text);
    PlayerInput input;
    while (reader.Next(input)) {
        inputs.push_back(input);
        if (lines != nullptr) lines->push_back(reader.Line());
    }
    if (reader.Stopped() == KeyScriptReader::Stop::End) return true;
    inputs.clear();
    if (lines != nullptr) lines->clear();
    error = reader.Error();
    return false;
}

std::string KeyScriptError::Message() const {
    return "line " + std::to_string(Line) + ": bad token \"" + Token + "\" (expected " + Expected +
           ")";
}

std::string PrintableToken(std::string_view token) {
    return PrintableText(token, 40);
}

// The codes 0, 72 give nothing and then "up"; 0, 13 give nothing and then "0" and "enter" on two
// lines. After 0, 0 the first is written and the second is held in its turn.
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
