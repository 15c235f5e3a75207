/*
 * Checks the text form of player input in both directions. ParseKeyScript reads a whole script at
 * once, while KeyScriptReader takes it in pieces and hands out one input per Next call; the tests
 * hold the two to the same inputs, line numbers and errors. KeyScriptWriter turns key codes back
 * into tokens, and its output is parsed again to show that nothing changes, even when the text is
 * cut short. An arrow is two codes, a 0 and then its own, so one token can give two inputs.
 */
#include "script/key_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/script_pieces.h"

namespace {

using Codes = std::vector<uint8_t>;
using Inputs = std::vector<PlayerInput>;

// Makes one input per code, so an arrow has to be given as its two codes: up is {0, 72}.
Inputs Keys(const Codes& codes) {
    Inputs inputs;
    for (uint8_t code : codes) inputs.push_back(PlayerInput::Key(code));
    return inputs;
}

// A script that must parse, with all the inputs it must give, in order.
struct GoodCase {
    const char* Name;
    std::string Script;
    Inputs Want;
};

TEST(KeyScript, ReadsNamesCodesAndComments) {
    const GoodCase cases[] = {
        {"empty", "", {}},
        {"only blanks", " \t\n\r\n", {}},
        {"arrows", "up down left right", Keys({0, 72, 0, 80, 0, 75, 0, 77})},
        {"enter and esc", "enter\nesc", Keys({13, 27})},
        {"codes", "0 72 255 13", Keys({0, 72, 255, 13})},
        {"leading zeros", "007 0255 000", Keys({7, 255, 0})},
        {"names and codes mixed", "up\t72  enter", Keys({0, 72, 72, 13})},
        {"comment lines", "# a comment\n  # indented comment\nup\n#last", Keys({0, 72})},
        {"comment holding bad tokens", "#  256 UP \xff\nenter", Keys({13})},
        {"windows line ends", "up\r\nenter\r\n", Keys({0, 72, 13})},
        {"no final newline", "esc", Keys({27})},
        {"takeback",
         "enter takeback\ntakeback",
         {PlayerInput::Key(13), PlayerInput::TakeBack(), PlayerInput::TakeBack()}},
    };
    for (const GoodCase& c : cases) {
        // Starts with a stale input, so a parser that appended to the list instead of replacing it
        // would fail, even on the empty script.
        Inputs inputs{PlayerInput::Key(99)};
        KeyScriptError error;
        EXPECT_TRUE(ParseKeyScript(c.Script, inputs, error)) << c.Name << ": " << error.Token;
        EXPECT_EQ(inputs, c.Want) << c.Name;
    }
}

// A click is the pixel at the centre of its square: a1's square covers x
// 30..69 and y 410..449, h8's x 310..349 and y 130..169.
TEST(KeyScript, ReadsClicksAmongTheKeys) {
    // For the squares between the corners: e4 is file 5, so x is 30 + 4 * 40 + 20 = 210, and rank
    // 4, so y is 130 + 4 * 40 + 20 = 310.
    const GoodCase cases[] = {
        {"corner squares",
         "click a1 click h8 click a8 click h1",
         {PlayerInput::Click(50, 430), PlayerInput::Click(330, 150), PlayerInput::Click(50, 150),
          PlayerInput::Click(330, 430)}},
        {"among keys",
         "up click e4\tenter",
         {PlayerInput::Key(0), PlayerInput::Key(72), PlayerInput::Click(210, 310),
          PlayerInput::Key(13)}},
        {"blanks between", "click   \t d2\r\n", {PlayerInput::Click(170, 390)}},
        {"click at the end",
         "enter\nclick c7",
         {PlayerInput::Key(13), PlayerInput::Click(130, 190)}},
    };
    for (const GoodCase& c : cases) {
        Inputs inputs;
        KeyScriptError error;
        EXPECT_TRUE(ParseKeyScript(c.Script, inputs, error)) << c.Name << ": " << error.Token;
        EXPECT_EQ(inputs, c.Want) << c.Name;
    }
}

TEST(KeyScript, GivesTheLineOfEachInput) {
    Inputs inputs;
    // The stale 7 must be gone after the call.
    std::vector<int> lines{7};
    KeyScriptError error;
    ASSERT_TRUE(ParseKeyScript("# c\nup enter\n\nclick b2 27\n", inputs, error, &lines));
    EXPECT_EQ(lines, (std::vector<int>{2, 2, 2, 4, 4}));
    ASSERT_EQ(inputs.size(), lines.size());

    EXPECT_FALSE(ParseKeyScript("up\nx", inputs, error, &lines));
    EXPECT_TRUE(lines.empty());
}

// A script that must be refused, with the line of the bad token, counted from 1, and the token as
// the error shows it, with unprintable bytes escaped.
struct BadCase {
    const char* Name;
    std::string Script;
    int Line;
    std::string Token;
};

TEST(KeyScript, ReportsTheFirstBadTokenAndItsLine) {
    // A "#" opens a comment only as the first thing on its line; after a token it is itself a bad
    // token. Bytes that cannot be shown, and the backslash, appear as \x and two capital hex
    // digits. The NUL case gives its length, 4, because a string made from the bare literal would
    // end before the NUL.
    const BadCase cases[] = {
        {"above 255", "256", 1, "256"},
        {"far above 255", "up\n99999999999999999999", 2, "99999999999999999999"},
        {"plus sign", "+5", 1, "+5"},
        {"minus sign", "-1", 1, "-1"},
        {"exponent", "1e3", 1, "1e3"},
        {"hex", "0x1b", 1, "0x1b"},
        {"capital name", "enter\nUp", 2, "Up"},
        {"unknown name", "\n\n  up jump", 3, "jump"},
        {"hash after a token", "up # not a comment", 1, "#"},
        {"first of two bad tokens", "# c\nup\nfoo bar", 3, "foo"},
        {"line counted through comments", "# one\n# two\n\nx", 4, "x"},
        {"garbage bytes", "up\n\x01\x1b[2J\xff", 2, "\\x01\\x1B[2J\\xFF"},
        {"NUL byte", std::string("up\n\0", 4), 2, "\\x00"},
        {"backslash shown escaped", "a\\b", 1, "a\\x5Cb"},
        {"a square alone", "e4", 1, "e4"},
        {"capital click", "Click e4", 1, "Click"},
    };
    for (const BadCase& c : cases) {
        Inputs inputs;
        KeyScriptError error;
        EXPECT_FALSE(ParseKeyScript(c.Script, inputs, error)) << c.Name;
        EXPECT_TRUE(inputs.empty()) << c.Name << ": inputs kept after a bad token";
        EXPECT_EQ(error.Line, c.Line) << c.Name;
        EXPECT_EQ(error.Token, c.Token) << c.Name;
        EXPECT_NE(error.Expected.find("click SQUARE"), std::string::npos) << c.Name;
    }
}

TEST(KeyScript, ReportsABadOrMissingSquare) {
    // The square must follow on the same line. When there is none, the error names the click and
    // its line; when something else stands there, even a "#" or a key name, the error names that
    // instead.
    const BadCase cases[] = {
        {"file past h", "click i4", 1, "i4"},
        {"rank 0", "up\nclick a0", 2, "a0"},
        {"rank 9", "click h9", 1, "h9"},
        {"capital square", "click E4", 1, "E4"},
        {"a key in its place", "click enter", 1, "enter"},
        {"long square", "click e44", 1, "e44"},
        {"square on the next line", "click\ne4", 1, "click"},
        {"nothing after it", "enter click", 1, "click"},
        {"nothing after it, then blanks", "\nclick \t ", 2, "click"},
        {"a comment in its place", "click # e4", 1, "#"},
    };
    for (const BadCase& c : cases) {
        Inputs inputs;
        KeyScriptError error;
        EXPECT_FALSE(ParseKeyScript(c.Script, inputs, error)) << c.Name;
        EXPECT_TRUE(inputs.empty()) << c.Name;
        EXPECT_EQ(error.Line, c.Line) << c.Name;
        EXPECT_EQ(error.Token, c.Token) << c.Name;
        EXPECT_NE(error.Expected.find("a1 .. h8"), std::string::npos) << c.Name;
    }
}

TEST(KeyScript, LongBadTokensAreCut) {
    std::string token(100, 'z');
    // The limit is 40 characters: a longer token keeps its first 40 and gets dots, and one of
    // exactly 40 stays whole.
    EXPECT_EQ(PrintableToken(token), std::string(40, 'z') + "...");
    EXPECT_EQ(PrintableToken(std::string(40, 'z')), std::string(40, 'z'));
}

// What a reading gave: the inputs with their lines, or the bad token.
struct Reading {
    bool Good = false;
    Inputs Got;
    std::vector<int> Lines;
    int BadLine = 0;
    std::string Token, Expected;
    // Compares all the fields, so a single EXPECT_EQ checks inputs, lines and error together.
    bool operator==(const Reading&) const = default;
};

// Reads a script through KeyScriptReader in pieces of the given size and gathers the outcome in
// the form the whole-script parse is put into, so that the two can be compared.
Reading Streamed(std::string_view text, size_t pieceSize) {
    ScriptPieces pieces(text, pieceSize);
    KeyScriptReader reader(pieces);
    Reading r;
    PlayerInput input;
    while (reader.Next(input)) {
        r.Got.push_back(input);
        // Line() belongs to the input just given, so it is taken before the next call of Next.
        r.Lines.push_back(reader.Line());
    }
    EXPECT_NE(reader.Stopped(), KeyScriptReader::Stop::ReadFailed);
    EXPECT_FALSE(reader.Next(input)) << "an input after the reader stopped";
    r.Good = reader.Stopped() == KeyScriptReader::Stop::End;
    // The reader has already handed out the inputs before a bad token, while ParseKeyScript leaves
    // its lists empty. They are dropped here so that both readings compare equal.
    if (!r.Good) {
        r.Got.clear();
        r.Lines.clear();
        r.BadLine = reader.Error().Line;
        r.Token = reader.Error().Token;
        r.Expected = reader.Error().Expected;
    }
    return r;
}

// Read in pieces of every size, from one byte to the whole, a script gives
// the same inputs, lines and bad token as read whole: tokens, comments, line
// ends and a click's square cut between pieces anywhere.
TEST(KeyScriptReader, GivesTheSameInputsAndErrorsWhereverThePiecesEnd) {
    const struct {
        const char* Name;
        std::string Script;
        bool Good;
    } cases[] = {
        {"names, codes and a click", "up 72 click e4 enter\nright 0013 esc\n", true},
        {"comments", "# first\n  # indented up\nup\n#\n# last, no newline", true},
        {"a comment holding bad tokens", "#  256 UP \xff\nenter", true},
        {"click SQUARE across lines' blanks", "click \t h8\r\nclick\ta1", true},
        {"CRLF line ends", "up\r\n\r\nenter\r\n# c\r\nclick b2\r\n", true},
        {"no final newline", "left\nright", true},
        {"a code with many leading zeros", std::string(100, '0') + "13 " + std::string(70, '0'),
         true},
        {"a bad token after a comment", "# c\nup\nup jump\n", false},
        {"a long bad token", "up\n" + std::string(45, 'z') + "9 enter", false},
        {"a long bad code", "enter " + std::string(60, '9'), false},
        {"a square on the next line", "up click\r\ne4", false},
        {"a click at the very end", "enter click", false},
        {"a bad square", "click e9", false},
        {"a hash after a token", "up #enter", false},
        {"a bad token at the very end", "up\nenterr", false},
        {"bytes no terminal shows", "enter\n\x01\x1b[2J\\\xff", false},
    };
    for (const auto& c : cases) {
        Reading whole;
        KeyScriptError error;
        whole.Good = ParseKeyScript(c.Script, whole.Got, error, &whole.Lines);
        if (!whole.Good) {
            whole.BadLine = error.Line;
            whole.Token = error.Token;
            whole.Expected = error.Expected;
        }
        // Checks the whole reading against the table first; otherwise both readings could agree on
        // a wrong result.
        EXPECT_EQ(whole.Good, c.Good) << c.Name << ": " << error.Message();
        // The largest size is one more than the script, so a piece size beyond the end is tried
        // too.
        for (size_t size = 1; size <= c.Script.size() + 1; ++size) {
            EXPECT_EQ(Streamed(c.Script, size), whole) << c.Name << ", pieces of " << size;
        }
    }
}

// A click's square cut between pieces and a long token over many of them.
TEST(KeyScriptReader, ReadsTokensCutBetweenPieces) {
    // Pieces of 7 split the square itself: "click e", then "4 up".
    EXPECT_EQ(Streamed("click e4 up", 7).Got,
              (Inputs{PlayerInput::Click(210, 310), PlayerInput::Key(0), PlayerInput::Key(72)}));
    const Reading longToken = Streamed("up\n" + std::string(100, 'y'), 3);
    EXPECT_EQ(longToken.BadLine, 2);
    EXPECT_EQ(longToken.Token, std::string(40, 'y') + "...");
    // Leading zeros do not count towards a code's size: these 53 characters are the code 255, not
    // a value out of range.
    const Reading longCode = Streamed(std::string(50, '0') + "255", 4);
    EXPECT_EQ(longCode.Got, Keys({255}));
}

// End: where the token of each input ends, wherever the pieces end, so
// that a script cut there reads as the inputs so far (an arrow's two codes
// end together; a click ends with its square).
TEST(KeyScriptReader, TellsWhereEachInputsTokenEnds) {
    // End() is the offset just past a token. The comment line takes bytes 0 to 3, so up ends at 6,
    // and both its codes report 6; the click ends at 21, after e4, not after the word click.
    const std::string script = "# c\nup  72\nclick \t e4 \n\n0013";
    // up's 0 and 72, the code 72, the click, then 13.
    const std::vector<size_t> ends = {6, 6, 10, 21, script.size()};
    for (size_t size = 1; size <= script.size(); ++size) {
        ScriptPieces pieces(script, size);
        KeyScriptReader reader(pieces);
        std::vector<size_t> got;
        PlayerInput input;
        while (reader.Next(input) && got.size() < ends.size()) got.push_back(reader.End());
        EXPECT_EQ(got, ends) << "pieces of " << size;
    }
}

// Bytes that cannot be read stop the reader, which says why.
TEST(KeyScriptReader, StopsWhereTheBytesCannotBeRead) {
    class Failing : public ScriptBytes {
      public:
        bool Piece(std::string_view& piece, std::string& problem) override {
            // The first call gives text that stops inside a word, and each later call fails.
            if (given_++ == 0) {
                piece = "up ent";
                return true;
            }
            problem = "cannot read the script: Input/output error";
            return false;
        }

      private:
        int given_ = 0;
    } failing;
    KeyScriptReader reader(failing);
    PlayerInput input;
    Inputs got;
    while (reader.Next(input)) got.push_back(input);
    // The unfinished "ent" must give neither an input nor a bad-token error: the read failure is
    // what gets reported.
    EXPECT_EQ(got, Keys({0, 72}));
    EXPECT_EQ(reader.Stopped(), KeyScriptReader::Stop::ReadFailed);
    EXPECT_EQ(reader.ReadProblem(), "cannot read the script: Input/output error");
}

std::string Written(const Codes& codes) {
    KeyScriptWriter writer;
    std::string text;
    // Add may return nothing: a 0 is held until the next code shows whether the two make an arrow.
    // A 0 at the very end therefore never reaches the text.
    for (uint8_t code : codes) text += writer.Add(code);
    return text;
}

TEST(KeyScriptWriter, WritesOneTokenALineWithNamesForTheKeysThatAct) {
    // In the fourth case 59 is no arrow code, so the held 0 is written as a plain 0 before it. Of
    // the two zeros that follow, the second pushes out the first and then joins the 72 as up.
    const struct {
        Codes Given;
        std::string Want;
    } cases[] = {
        {{0, 72, 0, 80, 0, 75, 0, 77}, "up\ndown\nleft\nright\n"},
        {{13, 27}, "enter\nesc\n"},
        {{72, 80, 75, 77, 104}, "72\n80\n75\n77\n104\n"},  // the capital letters stay codes
        {{0, 59, 0, 0, 72}, "0\n59\n0\nup\n"},             // F1; a 0 before an arrow
        {{0, 13, 0, 27}, "0\nenter\n0\nesc\n"},
        {{255, 1, 0}, "255\n1\n"},  // the last 0 is held
    };
    for (const auto& c : cases) EXPECT_EQ(Written(c.Given), c.Want);
}

// Every sequence of codes written and read back is the same codes.
TEST(KeyScriptWriter, ReadsBackAsTheSameCodes) {
    // Puts each code both after a 0 and before one. For 72 the run 72, 0, 72 must be written as 72
    // and then up, and read back as the same three codes.
    Codes codes;
    for (int code = 0; code < 256; ++code) {
        codes.push_back(static_cast<uint8_t>(code));
        codes.push_back(0);
        codes.push_back(static_cast<uint8_t>(code));
    }
    codes.push_back(13);  // the last 0 is then no longer held
    Inputs inputs;
    KeyScriptError error;
    ASSERT_TRUE(ParseKeyScript(Written(codes), inputs, error)) << error.Token;
    EXPECT_EQ(inputs, Keys(codes));
}

// A recording cut at any byte reads as the keys before the cut, or not at
// all: it is never read as other keys, but for the last code cut short, which
// is then one that does nothing.
TEST(KeyScriptWriter, ACutRecordingReadsAsTheKeysBeforeTheCutOrNotAtAll) {
    const Codes codes = {0, 72, 13, 0, 77, 72, 0, 80, 75, 0, 75, 77, 13, 104, 255, 0, 59, 13};
    const std::string text = "# a comment first\n" + Written(codes);
    int refused = 0;
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        Inputs inputs;
        KeyScriptError error;
        if (!ParseKeyScript(text.substr(0, cut), inputs, error)) {
            ++refused;
            // The token cut short is the last one in the text, so the error must be on the line
            // where the cut falls.
            EXPECT_EQ(error.Line, std::count(text.begin(), text.begin() + cut, '\n') + 1) << cut;
            continue;
        }
        ASSERT_LE(inputs.size(), codes.size()) << cut;
        // Counts how many inputs from the start match the recorded codes. If all do, the cut only
        // dropped keys from the end.
        size_t same = 0;
        while (same < inputs.size() && inputs[same] == PlayerInput::Key(codes[same])) ++same;
        if (same < inputs.size()) {
            // Only a decimal code cut short, the last one read.
            EXPECT_EQ(same + 1, inputs.size()) << "cut at " << cut;
            const uint8_t got = inputs.back().Code;
            // The codes that must not appear by accident: 0, enter, esc and the second codes of
            // the arrows. In this recording 104 can shrink to 10 or 1, 255 to 25 or 2, 59 to 5,
            // and 72, 75 and 77 to 7, none of which is in the list.
            for (uint8_t acting : {0, 13, 27, 72, 75, 77, 80}) {
                EXPECT_NE(got, acting) << "cut at " << cut;
            }
        }
    }
    // Some cuts fall inside a name, such as "ent", and must be refused; with no refusal at all the
    // line check above would never have run.
    EXPECT_GT(refused, 0);
}

}  // namespace
