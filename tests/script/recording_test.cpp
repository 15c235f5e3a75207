#include "script/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/script_pieces.h"

namespace {

// A recording checked as a stream, in pieces of any size, is refused or taken
// as when it is read whole, with the same message: a bad token anywhere
// first, then the first Esc.
TEST(Recording, CheckedAsAStreamAsWhenReadWhole) {
    const struct {
        std::string Text;
        const char* Problem;  // "" when it goes on
    } cases[] = {
        {"# header\nenter\nup\nclick e4\n", ""},
        {"", ""},
        {"enter\nesc\nup\n",
         "line 2: an Esc (key code 27) ends the game there, so it cannot go on"},
        {"enter 027\nesc", "line 1: an Esc (key code 27) ends the game there, so it cannot go on"},
        {"esc\nup\nbad\n",
         "line 3: bad token \"bad\" (expected up, down, left, right, enter, esc, click SQUARE or a "
         "key code 0..255)"},
        {"up\r\nclick",
         "line 2: bad token \"click\" (expected a square a1 .. h8 after click, on "
         "the same line)"},
    };
    for (const auto& c : cases) {
        std::vector<PlayerInput> inputs;
        std::string problem;
        const bool goesOn = ReadRecording(c.Text, inputs, problem);
        EXPECT_EQ(goesOn ? "" : problem, c.Problem) << c.Text;
        for (size_t size = 1; size <= c.Text.size() + 1; ++size) {
            ScriptPieces pieces(c.Text, size);
            const RecordingCheck check = CheckRecording(pieces);
            EXPECT_TRUE(check.Read);
            EXPECT_EQ(check.GoesOn, goesOn) << c.Text << ", pieces of " << size;
            EXPECT_EQ(check.Problem, c.Problem) << c.Text << ", pieces of " << size;
            if (goesOn) {
                EXPECT_EQ(check.Inputs, inputs.size()) << c.Text;
            }
        }
    }
}

// The format a recording declares before its first token; one that says
// none is of the first, and one whose format cannot be read is not ours.
TEST(Recording, DeclaresItsFormatBeforeItsFirstToken) {
    const struct {
        const char* Text;
        int Format;
    } cases[] = {
        {"", 1},
        {"# Torvel: the keys of one game.\nenter\n", 1},
        {"# torvel-format: 1\nenter\n", 1},
        {"# Torvel\n\n  # torvel-format: 2\r\nundo\n", 2},
        {"#torvel-format: 2\nenter\n", 1},  // not the mark
        {"# torvel-format:  17  \n", 17},
        {"enter\n# torvel-format: 2\n", 1},  // after a token: a comment like any
        {"# torvel-format: two\n", 2},       // unreadable: newer than this one
        {"# torvel-format: 99999999999\n", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordingFormatOf(c.Text), c.Format) << c.Text;
}

}  // namespace
