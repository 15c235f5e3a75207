// torvel-headless against bad input: each case is run in a fresh folder and
// must end with status 2, a message on standard error that names what was
// wrong, nothing on standard output when nothing ran, and no file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace fs = std::filesystem;

namespace {

// RunHeadless runs the runner in `folder` with `args`, feeding `input` on
// standard input.
ChildRun RunHeadless(const fs::path& folder, const std::vector<std::string>& args,
                     const std::string& input) {
    ChildOptions options;
    options.Input = input;
    // Relative names in the arguments, such as script.keys or adir, resolve inside the case's own
    // folder, so whatever the runner writes by such a name shows up in FolderContents.
    options.WorkDir = folder.string();
    return RunChild(TORVEL_HEADLESS_BIN, args, options);
}

// Lists files and folders at every depth by path relative to `folder`. Directory iteration has no
// fixed order, so the names are sorted to make two listings comparable with ==.
std::vector<std::string> FolderContents(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A message fit for a terminal: printable characters and line ends only.
bool Printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a byte such as 0x80 would be negative; the cast makes it 128,
        // which the range test rejects. Tabs, carriage returns, escape (27) and delete (127) fail
        // as well.
        unsigned char u = static_cast<unsigned char>(c);
        return c == '\n' || (u >= 32 && u < 127);
    });
}

struct BadInput {
    // Serves as the folder name and as the last part of the test's name, so it must be unique in
    // the table and made of letters and digits.
    const char* Name;
    std::vector<std::string> Args;
    // An empty string still creates an empty script.keys, while nullopt creates no file.
    std::optional<std::string> Script;  // written to script.keys first when given
    std::string Stdin;
    int Status;
    // Matched as plain substrings, in no particular order; an empty list asks for no particular
    // wording.
    std::vector<std::string> ErrMentions;  // each must appear on standard error
    // When false, the test does not demand output, it merely leaves out the check that there is
    // none.
    bool NothingRan;                       // standard output must stay empty
    std::vector<std::string> LeftFiles;    // besides what the case made itself
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter, so a report shows the case's name instead of a dump of the struct's bytes.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.Name;
}

class HeadlessBadInput : public ::testing::TestWithParam<BadInput> {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders, which matters because TearDown deletes the whole root.
        root = fs::path(::testing::TempDir()) / ("torvel-bad-input-" + std::to_string(getpid()));
        folder = root / GetParam().Name;
        // Clears what an interrupted run with the same process id may have left, since a stale
        // file would otherwise join the starting listing.
        fs::remove_all(folder);
        // Creates the case's folder and, in it, the adir that the DirectoryAsScript and
        // PngOntoAFolder rows pass where a file is expected.
        fs::create_directories(folder / "adir");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root, folder;
};

TEST_P(HeadlessBadInput, IsReportedAndLeavesNothing) {
    const BadInput& c = GetParam();
    // Binary mode writes the script's bytes unchanged. The stream is a temporary, so it is flushed
    // and closed at the end of this statement, before the runner opens the file.
    if (c.Script) std::ofstream(folder / "script.keys", std::ios::binary) << *c.Script;
    // Taken after the script is written and before the runner starts, so adir and script.keys
    // count as the case's own and any later difference is the runner's doing.
    const std::vector<std::string> made = FolderContents(folder);

    const ChildRun run = RunHeadless(folder, c.Args, c.Stdin);

    EXPECT_EQ(run.Status, c.Status) << "stderr: " << run.Err;
    // A successful run may print to standard error or stay silent; a failing one must explain
    // itself.
    if (c.Status != 0) {
        EXPECT_FALSE(run.Err.empty());
    }
    for (const std::string& mention : c.ErrMentions) {
        EXPECT_NE(run.Err.find(mention), std::string::npos)
            << "stderr lacks \"" << mention << "\": " << run.Err;
    }
    // Applies to successful runs too. For the rows that feed Garbage, it means a message may not
    // echo the raw control and high bytes.
    EXPECT_TRUE(Printable(run.Err)) << run.Err;
    if (c.NothingRan) {
        EXPECT_EQ(run.Out, "");
    }
    if (c.Status == 0) {
        // Must be an ASSERT: with fewer than four characters, size() - 4 below would wrap round to
        // a huge position and substr would throw.
        ASSERT_GE(run.Out.size(), 4u);
        EXPECT_EQ(run.Out.substr(0, 10), "sound 600\n");
        EXPECT_EQ(run.Out.substr(run.Out.size() - 4), "eof\n");
    }
    std::vector<std::string> expected = made;
    // LeftFiles are appended at the end, so the list needs sorting again to match FolderContents:
    // out.png added after adir and script.keys belongs between them. Comparing whole lists catches
    // a file that vanished as well as one that was added.
    expected.insert(expected.end(), c.LeftFiles.begin(), c.LeftFiles.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderContents(folder), expected);
}

// The explicit length is needed because of the zero byte: built from the pointer alone, the string
// would end after its first two bytes.
const std::string Garbage("\x01\xfe\x00\x1b[31m\x7f\x80 13\n", 13);
// One unbroken token of 5000 characters. Its row asks for the line number alone, so the message
// need not repeat the token in full.
const std::string LongToken(5000, 'x');

// One case a row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Runner, HeadlessBadInput,
    ::testing::Values(
        BadInput{"UnknownToken", {"script.keys"}, "enter\n# a comment\n  up jump enter\n", "", 2, {"line 3", "jump"}, true, {}},
        BadInput{"UpperCaseName", {"script.keys"}, "Enter\n", "", 2, {"line 1", "Enter"}, true, {}},
        BadInput{"CodeOver255", {"script.keys"}, "13 255\n256\n", "", 2, {"line 2", "256"}, true, {}},
        BadInput{"HugeCode", {"script.keys"}, "99999999999999999999999\n", "", 2, {"99999999999999999999999"}, true, {}},
        BadInput{"NegativeCode", {"script.keys"}, "-1\n", "", 2, {"-1"}, true, {}},
        BadInput{"SignedCode", {"script.keys"}, "+5\n", "", 2, {"+5"}, true, {}},
        BadInput{"ExponentCode", {"script.keys"}, "1e3\n", "", 2, {"1e3"}, true, {}},
        BadInput{"CommentAfterAToken", {"script.keys"}, "enter # no comment here\n", "", 2, {"#"}, true, {}},
        BadInput{"BinaryGarbage", {"script.keys"}, Garbage, "", 2, {"line 1"}, true, {}},
        BadInput{"GarbageOnStandardInput", {"-"}, std::nullopt, Garbage, 2, {"line 1"}, true, {}},
        BadInput{"BadTokenOnStandardInput", {}, std::nullopt, "up\nwarp\n", 2, {"line 2", "warp"}, true, {}},
        BadInput{"LongToken", {"script.keys"}, LongToken, "", 2, {"line 1"}, true, {}},
        BadInput{"MissingScript", {"missing.keys"}, std::nullopt, "", 2, {"missing.keys"}, true, {}},
        BadInput{"DirectoryAsScript", {"adir"}, std::nullopt, "", 2, {"adir"}, true, {}},
        BadInput{"PngInMissingFolder", {"--png", "nodir/out.png", "script.keys"}, "", "", 2, {"nodir/out.png"}, false, {}},
        BadInput{"PngUnderAFile", {"--png", "script.keys/out.png", "script.keys"}, "", "", 2, {"script.keys/out.png"}, false, {}},
        BadInput{"PngOntoAFolder", {"--png", "adir", "script.keys"}, "", "", 2, {"adir"}, false, {}},
        BadInput{"PngWithBadScript", {"--png", "out.png", "script.keys"}, "enter 300\n", "", 2, {"300"}, true, {}},
        BadInput{"PngWithoutFile", {"--png"}, std::nullopt, "", 2, {"--png"}, true, {}},
        BadInput{"UnknownLongOption", {"--frobnicate", "script.keys"}, "", "", 2, {"--frobnicate"}, true, {}},
        BadInput{"UnknownShortOption", {"-x"}, std::nullopt, "", 2, {"-x"}, true, {}},
        BadInput{"TwoScripts", {"script.keys", "script.keys"}, "", "", 2, {}, true, {}},
        BadInput{"PerftWithoutDepth", {"--perft"}, std::nullopt, "", 2, {"--perft", "DEPTH"}, true, {}},
        BadInput{"PerftTooDeep", {"--perft", "9"}, std::nullopt, "", 2, {"--perft", "0 to 8"}, true, {}},
        BadInput{"PerftNegativeDepth", {"--perft", "-1"}, std::nullopt, "", 2, {"--perft"}, true, {}},
        BadInput{"PerftDepthNotANumber", {"--perft", "3x"}, std::nullopt, "", 2, {"--perft"}, true, {}},
        BadInput{"PerftBadFen", {"--perft", "1", "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"}, std::nullopt, "", 2, {"not a position", "more than eight squares"}, true, {}},
        BadInput{"PerftCastlingFen", {"--perft", "1", "4k3/8/8/8/8/8/8/4K2R w K - 0 1"}, std::nullopt, "", 2, {"no castling"}, true, {}},
        BadInput{"PerftThirdKnight", {"--perft", "1", "4k3/8/8/8/8/8/8/NNN1K3 w - - 0 1"}, std::nullopt, "", 2, {"more knights"}, true, {}},
        BadInput{"PerftWithScript", {"--perft", "1", "script.keys"}, "", "", 2, {"--perft"}, true, {}},
        BadInput{"XboardWithScript", {"--xboard", "script.keys"}, "", "", 2, {"--xboard"}, true, {}},
        BadInput{"XboardAndPerft", {"--xboard", "--perft", "1"}, std::nullopt, "", 2, {"--xboard"}, true, {}},
        // Valid input, for contrast: an empty script runs the start-up and ends with eof.
        BadInput{"EmptyScript", {"script.keys"}, "", "", 0, {}, false, {}},
        BadInput{"OnlyComments", {"script.keys"}, "  # nothing\n\n\t#  else\n", "", 0, {}, false, {}},
        BadInput{"EmptyStandardInputWithPng", {"--png", "out.png"}, std::nullopt, "", 0, {}, false, {"out.png"}}),
    [](const auto& info) { return std::string(info.param.Name); });
// clang-format on

}  // namespace
