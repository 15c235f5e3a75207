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

}  // namespace
