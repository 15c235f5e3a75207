/*
 * Checks the key-script parser directly, through tables of scripts paired with the codes, or the
 * error line and token, each must give. The tests call ParseKeyScript and PrintableToken in this
 * process, without files or a child.
 */
#include "key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Codes = std::vector<uint8_t>;

struct GoodCase {
    const char* Name;
    std::string Script;
    Codes Want;
};

TEST(KeyScript, ReadsNamesCodesAndComments) {
    // A named arrow yields two codes, 0 and then its own, so "up" gives 0, 72, whereas a number
    // yields just itself: "0 72" gives the same pair.
    const GoodCase cases[] = {
        {"empty", "", {}},
        {"only blanks", " \t\n\r\n", {}},
        {"arrows", "up down left right", {0, 72, 0, 80, 0, 75, 0, 77}},
        {"enter and esc", "enter\nesc", {13, 27}},
        {"codes", "0 72 255 13", {0, 72, 255, 13}},
        {"leading zeros", "007 0255 000", {7, 255, 0}},
        {"names and codes mixed", "up\t72  enter", {0, 72, 72, 13}},
        {"comment lines", "# a comment\n  # indented comment\nup\n#last", {0, 72}},
        {"comment holding bad tokens", "#  256 UP \xff\nenter", {13}},
        {"windows line ends", "up\r\nenter\r\n", {0, 72, 13}},
        {"no final newline", "esc", {27}},
    };
    for (const GoodCase& c : cases) {
        // The vector starts with a stray 99, so a parser that appended to old contents would fail,
        // even on the empty script.
        Codes codes{99};
        KeyScriptError error;
        EXPECT_TRUE(ParseKeyScript(c.Script, codes, error)) << c.Name << ": " << error.Token;
        EXPECT_EQ(codes, c.Want) << c.Name;
    }
}

struct BadCase {
    const char* Name;
    std::string Script;
    int Line;
    std::string Token;
};

TEST(KeyScript, ReportsTheFirstBadTokenAndItsLine) {
    // Tokens are expected in printable form. The backslash is escaped too, so a\b becomes a\x5Cb
    // and cannot be confused with an escaped byte. The NUL row passes its length, 4, to keep the
    // zero byte.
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
    };
    for (const BadCase& c : cases) {
        Codes codes;
        KeyScriptError error;
        EXPECT_FALSE(ParseKeyScript(c.Script, codes, error)) << c.Name;
        // Codes read before the error must not remain: in "up\nfoo bar" the valid "up" is dropped
        // as well.
        EXPECT_TRUE(codes.empty()) << c.Name << ": codes kept after a bad token";
        EXPECT_EQ(error.Line, c.Line) << c.Name;
        EXPECT_EQ(error.Token, c.Token) << c.Name;
    }
}

TEST(KeyScript, LongBadTokensAreCut) {
    std::string token(100, 'z');
    // A token of 100 letters is cut to 40 plus three dots, while one of exactly 40 stays whole.
    EXPECT_EQ(PrintableToken(token), std::string(40, 'z') + "...");
    EXPECT_EQ(PrintableToken(std::string(40, 'z')), std::string(40, 'z'));
}

}  // namespace
