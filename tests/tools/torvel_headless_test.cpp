// The torvel-headless program, run as a separate process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"
#include "xboard/perft.h"
#include "xboard/position_fen.h"

namespace {

namespace fs = std::filesystem;

// Runs the torvel-headless binary as a child process and judges it by what a caller can see: exit
// status, standard output, standard error and the files left behind. Most tests write a script
// into the fixture's temporary folder, pass it through Run and compare the log. The long-script
// test calls RunChild itself, since it needs its own environment and input file. A played script
// ends its log with eof, or with exit 0 after esc; a refused one gives status 2 and a message on
// standard error.
class TorvelHeadlessTest : public TempFolderTest {
  protected:
    TorvelHeadlessTest() : TempFolderTest("torvel-headless") {}

    // Run runs torvel-headless with these arguments and `input` on standard input.
    ChildRun Run(const std::vector<std::string>& args, const std::string& input = "") {
        ChildOptions options;
        options.Input = input;
        ChildRun run = RunChild(TORVEL_HEADLESS_BIN, args, options);
        EXPECT_NE(run.Status, 127) << "cannot start " << TORVEL_HEADLESS_BIN;
        return run;
    }
};

TEST_F(TorvelHeadlessTest, HelpGoesToStandardOutput) {
    ChildRun r = Run({"--help"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("usage: torvel-headless [--png FILE] [--gif FILE [--scale N]] [SCRIPT]"),
              std::string::npos)
        << r.Out;
    EXPECT_EQ(r.Err, "");
}

TEST_F(TorvelHeadlessTest, VersionGoesToStandardOutput) {
    ChildRun r = Run({"--version"});
    EXPECT_EQ(r.Status, 0);
    // The std::string on the left makes each + join text; the version must be the one this test
    // was built with, followed by a single newline.
    EXPECT_EQ(r.Out, std::string("torvel-headless ") + TORVEL_VERSION + "\n");
    EXPECT_EQ(r.Err, "");
}

TEST_F(TorvelHeadlessTest, BadUsageExitsTwoWithUsageOnStandardError) {
    fs::path script = Write("keys", "esc");
    const std::vector<std::vector<std::string>> cases = {
        {"--png"},         // FILE missing
        {"--frobnicate"},  // unknown option
        {"-x", script},    // unknown short option
        {script, script},  // two scripts
        {"--png", folder / "a.png", "--png", folder / "b.png"},
        {"--moves"},                  // SCRIPT missing
        {"--moves", script, script},  // two scripts
        {script, "--moves", script},
        {"--pgn"},  // SCRIPT missing
        {"--pgn", script, "--fen", script},
        {"--fen", script, "--fen", script},
    };
    for (const auto& args : cases) {
        ChildRun r = Run(args);
        EXPECT_EQ(r.Status, 2) << args[0];
        EXPECT_EQ(r.Out, "") << args[0];
        EXPECT_NE(r.Err.find("usage: torvel-headless"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("Try 'torvel-headless --help'"), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("SCRIPT:"), std::string::npos) << "the whole help: " << r.Err;
    }
    EXPECT_FALSE(fs::exists(folder / "a.png"));
}

TEST_F(TorvelHeadlessTest, BadScriptIsReportedAndNothingRuns) {
    ChildRun r = Run({Write("keys", "up up\n# fine\nenter 300 esc\n")});
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find("line 3"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("\"300\""), std::string::npos) << r.Err;

    // The same on standard input, with bytes that must not reach the terminal raw.
    r = Run({"-"}, "esc\n\x1b]0;owned\x07");
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find("line 2"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find('\x1b'), std::string::npos) << "raw escape byte in the message";
}

TEST_F(TorvelHeadlessTest, UnreadableScriptExitsTwo) {
    // The two paths can fail at different steps: a missing file cannot be opened, while Linux lets
    // a folder be opened for reading and refuses only the read.
    for (const fs::path& script : {folder / "missing", folder}) {
        ChildRun r = Run({script});
        EXPECT_EQ(r.Status, 2) << script;
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("cannot read"), std::string::npos) << r.Err;
    }
}

TEST_F(TorvelHeadlessTest, UnwritablePngExitsTwoAndLeavesNoFile) {
    fs::path script = Write("keys", "esc");
    const fs::path targets[] = {folder / "no-such-folder" / "x.png", folder};
    for (const fs::path& target : targets) {
        ChildRun r = Run({"--png", target, script});
        EXPECT_EQ(r.Status, 2) << target;
        EXPECT_NE(r.Err.find(target.string()), std::string::npos) << r.Err;
    }
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
    // The exact list also catches a partly written or temporary file left beside the target, which
    // a check of the target alone would miss.
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"keys"}));
}

// What a path holds, as lstat sees it, and the bytes of a regular file.
struct Held {
    // A file swapped for another with the same bytes and mode still shows here, because the new
    // file has an inode of its own.
    ino_t Inode;
    mode_t Mode;
    // Taken from st_rdev, the numbers a device node stands for, not from the file system the path
    // lies on.
    dev_t Device;
    off_t Size;
    std::string Bytes;
    // The defaulted comparison takes in every field, so a field added to Held is compared without
    // further work, but HeldAt must fill it in the same order.
    bool operator==(const Held&) const = default;
};

// Uses lstat so that a symbolic link is described itself and a dangling one can still be examined.
// Bytes are read only from a regular file, because opening a FIFO to read would wait for a writer.
// If lstat fails the test is marked failed but goes on with the zeroed record.
Held HeldAt(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return {info.st_ino, info.st_mode, info.st_rdev, info.st_size,
            S_ISREG(info.st_mode) ? ReadWholeFile(path) : ""};
}

// --png replaces only a regular file it may write; anything else at FILE is
// refused before the game runs, with one line naming it, and left as it was.
TEST_F(TorvelHeadlessTest, PngRefusesWhatIsNoWritableRegularFile) {
    fs::path script = Write("keys", "esc");
    fs::path regular = Write("regular", "a file of the user's");
    fs::path readOnly = Write("read-only", "kept");
    // By default permissions replaces the whole mode, so no write bit is left for anyone.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink(regular, folder / "link");
    fs::create_symlink(folder / "missing", folder / "dangling");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_directory(folder / "folder");
    Write("folder/inside", "x");
    struct Case {
        fs::path Target;
        const char* Says;
    };
    std::vector<Case> cases = {
        {folder / "link", "a symbolic link, not a regular file"},
        {folder / "dangling", "a symbolic link, not a regular file"},
        {folder / "fifo", "a FIFO, not a regular file"},
        {folder / "folder", "a folder"},
        {readOnly, "read-only"},
    };
    // A device node of its own (the null device's numbers) needs root.
    if (mknod((folder / "device").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0) {
        cases.push_back({folder / "device", "a device, not a regular file"});
    } else {
        std::cout << "no device node case: mknod needs root\n";
    }
    for (const Case& c : cases) {
        // Both records are taken afresh for each case, so a change made in one round is not
        // reported again in the next. The regular file is watched as well because a write through
        // the link would alter it and leave the link as it was.
        const Held before = HeldAt(c.Target), linked = HeldAt(regular);
        ChildRun r = Run({"--png", c.Target, script});
        EXPECT_EQ(r.Status, 2) << c.Target;
        EXPECT_EQ(r.Out, "") << c.Target;
        // Comparing the whole text, not searching in it, is what holds the program to a single
        // line.
        EXPECT_EQ(r.Err, "torvel-headless: cannot write " + c.Target.string() + ": it is " +
                             c.Says + "\n");
        EXPECT_TRUE(HeldAt(c.Target) == before) << c.Target << " changed";
        EXPECT_TRUE(HeldAt(regular) == linked) << "the link's target changed";
    }
}

// The game's start-up as the log shows it.
TEST_F(TorvelHeadlessTest, StartUpLogAndEmptyScript) {
    // With no arguments the script comes from standard input, which is empty here, so everything
    // logged before eof is the game's own start-up.
    ChildRun r = Run({});
    EXPECT_EQ(r.Status, 0) << r.Err;
    std::vector<std::string> lines = r.OutLines();
    const std::vector<std::string> first = {
        "sound 600",
        "delay 80",
        "nosound",
        R"(text 155 35 1 5 "TORVEL 1.0")",
        R"(text 154 34 15 5 "TORVEL 1.0")",
        R"(text 405 144 14 2 "     COMMENTS:")",
    };
    // The extra one is for the closing eof line. This must be an ASSERT, since the range taken
    // below would run past the end of a shorter log.
    ASSERT_GE(lines.size(), first.size() + 1) << r.Out;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + first.size()), first);
    EXPECT_EQ(lines.back(), "eof");
    EXPECT_EQ(r.Err, "");
}

TEST_F(TorvelHeadlessTest, EscEndsWithExitZeroAndWritesThePng) {
    fs::path png = folder / "final.png";
    ChildRun r = Run({"--png", png, Write("keys", "# start, then leave\nup esc\n")});
    EXPECT_EQ(r.Status, 0) << r.Err;
    std::vector<std::string> lines = r.OutLines();
    ASSERT_GE(lines.size(), 4u);
    // The name up is two codes, 0 then 72, so two tokens give three key lines. Leaving through esc
    // ends the log with exit 0, where a script that runs out ends with eof.
    const std::vector<std::string> last = {"key 0", "key 72", "key 27", "exit 0"};
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), last);
    // Checks just the eight-byte signature that opens every PNG file, not the picture.
    EXPECT_EQ(ReadWholeFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(TorvelHeadlessTest, StandardInputAndAFileGiveTheSameLog) {
    // The bare 72 is a key code without the 0 that up puts before it, so names and numbers are
    // both covered.
    std::string keys = "right right enter up up enter 72 esc";
    ChildRun fromFile = Run({Write("keys", keys)});
    ChildRun fromStdin = Run({}, keys);
    ChildRun fromDash = Run({"-"}, keys);
    // Three failed runs with empty output would also agree, so one of them must be seen to succeed
    // and to log something.
    EXPECT_EQ(fromFile.Status, 0);
    EXPECT_FALSE(fromFile.Out.empty());
    EXPECT_EQ(fromStdin.Out, fromFile.Out);
    EXPECT_EQ(fromDash.Out, fromFile.Out);
}

// A long script plays the same through a pipe (kept in a nameless file in
// TMPDIR, which it leaves empty), as standard input from a file, and named;
// a pipe with no folder to keep it in is refused before anything runs.
TEST_F(TorvelHeadlessTest, ALongScriptPlaysTheSameFromAPipeAFileAndStandardInput) {
    std::string keys = "# a long game\nenter up up enter\n";
    // Every seventh line is a click: 5,715 lines of 9 bytes and 34,285 of 11 make about 428 KB,
    // far more than the 64 KiB a Linux pipe holds by default.
    for (int i = 0; i < 40000; ++i) keys += i % 7 == 0 ? "click b1\n" : "right left\n";
    keys += "esc\n";
    const std::string path = Write("keys", keys);
    const fs::path spool = folder / "tmp";
    fs::create_directory(spool);
    ChildOptions options;
    options.ReplaceEnvironment = true;
    options.Environment = {"TMPDIR=" + spool.string()};
    const ChildRun named = RunChild(TORVEL_HEADLESS_BIN, {path}, options);
    // The exec puts the runner in place of the pipeline's last subshell, and a pipeline's status
    // is that of its last command, so the runner's own status comes back. The single quotes keep a
    // path with spaces whole.
    const std::string pipe = "/bin/cat '" + path + "' | exec '" + TORVEL_HEADLESS_BIN + "'";
    const ChildRun piped = RunChild("/bin/sh", {"-c", pipe}, options);
    options.InputFile = path;
    const ChildRun redirected = RunChild(TORVEL_HEADLESS_BIN, {}, options);
    EXPECT_EQ(named.Status, 0) << named.Err;
    EXPECT_NE(named.Out.find("exit 0"), std::string::npos);
    EXPECT_TRUE(redirected.Out == named.Out) << "standard input from the file";
    EXPECT_TRUE(piped.Out == named.Out) << "a pipe: " << piped.Err;
    EXPECT_EQ(piped.Err, "");
    EXPECT_TRUE(fs::is_empty(spool));

    // The options are shared by all the runs, so the redirection set for the previous one is taken
    // off again before the pipe is tried without a usable folder.
    options.InputFile.clear();
    options.Environment = {"TMPDIR=" + (folder / "missing").string()};
    const ChildRun nowhere = RunChild("/bin/sh", {"-c", pipe}, options);
    EXPECT_EQ(nowhere.Status, 2);
    EXPECT_EQ(nowhere.Out, "");
    // rfind from position 0 compares only the start of the text, which leaves the system's reason
    // after the folder name open.
    EXPECT_EQ(nowhere.Err.rfind("torvel-headless: cannot keep standard input to play it: cannot "
                                "make a temporary file in " +
                                    (folder / "missing").string(),
                                0),
              0u)
        << nowhere.Err;
}

// Takes its lines by value, so the caller's log keeps its clicks.
std::vector<std::string> WithoutClicks(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& l) { return l.rfind("click ", 0) == 0; });
    return lines;
}

// A script of clicks mixed with keys plays the game of the keys the clicks
// stand for: the same log but for the click lines, the same final screen.
TEST_F(TorvelHeadlessTest, ClicksGiveTheLogAndScreenOfTheirKeys) {
    const fs::path clickPng = folder / "clicks.png", keyPng = folder / "keys.png";
    ChildRun clicks = Run({"--png", clickPng,
                           Write("clicks",
                                 "click e2 click e4\nup click g1\nclick f3 click a8\n"
                                 "click c2 left enter esc\n")});
    // Each click becomes the arrows from the cursor's present square, sideways first, then enter.
    // After e4 the plain up leads to e5, so click g1 is two rights and four downs; from f3, click
    // a8 is five lefts and five ups.
    ChildRun keys = Run({"--png", keyPng,
                         Write("keys",
                               "right right right right enter up up enter\n"
                               "up right right down down down down enter\n"
                               "left up up enter left left left left left up up up up up "
                               "enter\nright right down down down down down down enter "
                               "left enter esc\n")});
    ASSERT_EQ(clicks.Status, 0) << clicks.Err;
    ASSERT_EQ(keys.Status, 0) << keys.Err;
    const std::vector<std::string> clickLines = clicks.OutLines();
    // Since the comparison below drops the click lines, they are counted here first: six in the
    // script, six in the log.
    EXPECT_EQ(std::count_if(clickLines.begin(), clickLines.end(),
                            [](const std::string& l) { return l.rfind("click ", 0) == 0; }),
              6);
    EXPECT_NE(std::find(clickLines.begin(), clickLines.end(), "click 210 310"), clickLines.end());
    EXPECT_EQ(WithoutClicks(clickLines), keys.OutLines());
    EXPECT_TRUE(ReadWholeFile(clickPng) == ReadWholeFile(keyPng)) << "the final screens differ";
}

// The runner takes back a move as the window does: one log line, then the
// game as it stood after the move before; --moves lists the moves as the
// game's record has them, the taken back ones gone.
TEST_F(TorvelHeadlessTest, TakebackAndTheListOfMoves) {
    const std::string two = "click e2 click e4 click d2 click d4\n";
    const fs::path takenPng = folder / "taken.png", onePng = folder / "one.png";
    ChildRun taken = Run({"--png", takenPng, Write("taken", two + "up takeback up")});
    ChildRun one = Run({"--png", onePng, Write("one", "click e2 click e4 up")});
    ASSERT_EQ(taken.Status, 0) << taken.Err;
    ASSERT_EQ(one.Status, 0) << one.Err;
    const std::vector<std::string> lines = taken.OutLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "takeback"), 1);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"takeback", "key 0", "key 72", "eof"}));
    EXPECT_TRUE(ReadWholeFile(takenPng) == ReadWholeFile(onePng)) << "the final screens differ";

    ChildRun moves = Run({"--moves", Write("moves", two + "click g1 click f3")});
    EXPECT_EQ(moves.Status, 0) << moves.Err;
    // The first two as in tests/data/game1.log.
    EXPECT_EQ(moves.Out, "1. e4 e6\n2. d4 b6\n3. Nf3 Bb7\n");
    ChildRun movesTaken = Run({"--moves", Write("moves-taken", two + "takeback")}, "");
    EXPECT_EQ(movesTaken.Out, "1. e4 e6\n");
}

// A PGN game is a script too: played by its White moves to the screen of the
// key script it was written from; a bad one is refused with its move named,
// before anything runs.
TEST_F(TorvelHeadlessTest, APgnGameIsPlayedByItsMovesOrRefused) {
    const std::string keys = "click e2 click e4 click d2 click d4 click g1 click f3";
    ChildRun pgn = Run({"--pgn", Write("keys", keys)});
    ASSERT_EQ(pgn.Status, 0) << pgn.Err;
    EXPECT_NE(pgn.Out.find("1. e4 e6 {"), std::string::npos) << pgn.Out;
    const fs::path fromPgn = folder / "pgn.png", fromKeys = folder / "keys.png";
    ChildRun played = Run({"--png", fromPgn, Write("game.pgn", pgn.Out)});
    ASSERT_EQ(played.Status, 0) << played.Err;
    ASSERT_EQ(Run({"--png", fromKeys, Write("keys", keys)}).Status, 0);
    EXPECT_TRUE(ReadWholeFile(fromPgn) == ReadWholeFile(fromKeys)) << "the final screens differ";
    EXPECT_EQ(Run({"--fen", Write("game.pgn", pgn.Out)}).Out,
              Run({"--fen", Write("keys", keys)}).Out);

    std::string wrong = pgn.Out;
    wrong.replace(wrong.find("2. d4 b6"), 8, "2. d4 b5");
    ChildRun refused = Run({"--png", folder / "wrong.png", Write("wrong.pgn", wrong)});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Out, "");
    EXPECT_NE(refused.Err.find("move 2: the computer plays b6 here, the file has b5"),
              std::string::npos)
        << refused.Err;
    EXPECT_FALSE(fs::exists(folder / "wrong.png"));
}

// The list of a long game is the game's record, not every text it drew: a
// script of a million keys, with hundreds of moves and takebacks among its
// cursor keys, is listed in a few megabytes.
TEST_F(TorvelHeadlessTest, TheMovesOfAMillionKeysInAFewMegabytes) {
#ifdef TORVEL_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory would be measured";
#endif
    const char* const shuffle[] = {"click b1 click c3", "click c3 click b1", "click g1 click f3",
                                   "click f3 click g1"};
    std::string pad;
    for (int i = 0; i < 250; ++i) pad += "up down ";
    std::string script;
    long keys = 0;
    for (int move = 0; keys < 1000000; ++move) {
        script += shuffle[move % 4];
        script += move % 10 == 9 ? " takeback\n" : "\n";
        script += pad + "\n";
        keys += 500;
    }
    ChildRun run = Run({"--moves", Write("long", script)});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_GT(run.OutLines().size(), 300u);
    EXPECT_LT(run.PeakKb, 8 * 1024);
}

TEST_F(TorvelHeadlessTest, ABadSquareIsReportedWithItsLine) {
    ChildRun r = Run({Write("keys", "click e2\nup\nclick e9 enter\n")});
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    // The message quotes the square alone, not the word click before it. The searched text stops
    // inside the bracket, so what follows h8 is left open.
    EXPECT_NE(r.Err.find("line 3: bad token \"e9\" (expected a square a1 .. h8"), std::string::npos)
        << r.Err;
}

// A recording of torvel cut at any byte, as a killed program could leave it,
// is played or refused with its line named; the runner never fails otherwise.
TEST_F(TorvelHeadlessTest, ARecordingCutAtAnyByteIsPlayedOrRefused) {
    std::string recording =
        "# Torvel: the keys of one game. torvel-headless FILE replays it;\n"
        "# torvel --continue FILE goes on with it.\n";
    for (const char* token : {"right", "right", "right", "right", "enter", "up", "up", "enter",
                              "72", "104", "down", "enter", "left", "0", "59", "enter", "255"}) {
        recording += std::string(token) + "\n";
    }
    int played = 0, refused = 0;
    // Both ends count: cut 0 is an empty script and the last cut is the whole recording. A cut
    // inside a word, such as "rig", is refused, while "10" from 104 is still a valid code and is
    // played.
    for (size_t cut = 0; cut <= recording.size(); ++cut) {
        ChildRun r = Run({Write("cut", recording.substr(0, cut))});
        if (r.Status == 0) {
            ++played;
            EXPECT_EQ(r.Err, "") << "cut at " << cut;
            ASSERT_FALSE(r.OutLines().empty()) << "cut at " << cut;
            // No token here is esc or 27, and no shortened number gives 27, so a played piece runs
            // on to eof.
            EXPECT_EQ(r.OutLines().back(), "eof") << "cut at " << cut;
        } else {
            ++refused;
            ASSERT_EQ(r.Status, 2) << "cut at " << cut << ": " << r.Err;
            const std::string line =
                "line " +
                std::to_string(std::count(recording.begin(), recording.begin() + cut, '\n') + 1) +
                ": bad token";
            EXPECT_NE(r.Err.find(line), std::string::npos) << "cut at " << cut << ": " << r.Err;
        }
    }
    // Shows that the cuts really reached both outcomes, so neither branch above passed by never
    // running.
    EXPECT_GT(played, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace

namespace {

TEST_F(TorvelHeadlessTest, PerftListsEachFirstMoveAndTheSum) {
    // The runner prints what the library counts, move by move, with their sum.
    const std::string fen = "4k3/8/8/8/8/8/3q4/4K3 b - - 0 1";
    FenPosition position;
    std::string problem;
    ASSERT_TRUE(ReadFen(fen, position, problem)) << problem;
    ResetProgramState();
    GamePieces = position.Pieces;
    std::string expected;
    uint64_t total = 0;
    for (const PerftBranch& branch : PerftDivide(BlackSide, 3)) {
        expected += branch.Move + ": " + std::to_string(branch.Nodes) + "\n";
        total += branch.Nodes;
    }
    expected += "\nNodes searched: " + std::to_string(total) + "\n";
    ChildRun r = Run({"--perft", "3", fen});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, expected);
    EXPECT_EQ(Run({"--perft", "3"}).OutLines().back(), "Nodes searched: 5340");
    EXPECT_EQ(Run({"--perft", "0"}).Out, "Nodes searched: 1\n");
}

TEST_F(TorvelHeadlessTest, XboardEndsAtQuitOrEndOfInputAndSurvivesLongLines) {
    // The last line may lack its line end; a line longer than any command is
    // refused and the engine goes on.
    ChildRun r = Run({"--xboard"}, "new\n" + std::string(100000, 'x') + "\nping 1\nusermove e2e4");
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<std::string> lines = r.OutLines();
    ASSERT_EQ(lines.size(), 3u) << r.Out;
    EXPECT_EQ(lines[0].rfind("Error (line too long): xxxx", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "pong 1");
    EXPECT_EQ(lines[2].rfind("move ", 0), 0u) << lines[2];
    EXPECT_EQ(r.Err, "");
    ChildRun quit = Run({"--xboard"}, "quit\nping 2\n");
    EXPECT_EQ(quit.Status, 0);
    EXPECT_EQ(quit.Out, "") << "nothing is read after quit";
}

}  // namespace

namespace {

TEST_F(TorvelHeadlessTest, ExplainWritesAJsonLineForEachComputerTurn) {
    const std::string script = TORVEL_SOURCE_DIR "/tests/data/game1.script";
    ChildRun explained = Run({"--explain", script});
    ASSERT_EQ(explained.Status, 0) << explained.Err;
    EXPECT_EQ(explained.Err, "");
    ChildRun moves = Run({"--moves", script});
    ASSERT_EQ(moves.Status, 0) << moves.Err;
    // Python's json reads each line and checks its shape; it prints each
    // turn's number and chosen move as the panel's list writes Black's.
    const std::string check = R"(
import json, sys
for line in sys.stdin:
    turn = json.loads(line)
    assert set(turn) == {"turn", "chosen", "candidates"}, turn.keys()
    assert turn["candidates"], "no candidates"
    for c in turn["candidates"]:
        assert set(c) == {"move", "value", "reply", "followup"}, c.keys()
        assert len(c["move"]) == 4 and isinstance(c["value"], float), c
        assert c["reply"] is None or len(c["reply"]) == 4, c
        assert c["followup"] is None or len(c["followup"]) == 4, c
    assert turn["chosen"] in [c["move"] for c in turn["candidates"]], turn["chosen"]
    print(f'{turn["turn"]}. {turn["chosen"][2:4].lower()}')
)";
    ChildOptions options;
    options.Input = explained.Out;
    ChildRun parsed = RunChild("/usr/bin/python3", {"-c", check}, options);
    ASSERT_EQ(parsed.Status, 0) << parsed.Err;
    const std::vector<std::string> turns = parsed.OutLines();
    const std::vector<std::string> pairs = moves.OutLines();
    ASSERT_EQ(turns.size(), pairs.size()) << "one line per computer turn";
    for (size_t i = 0; i < pairs.size(); ++i) {
        // "3. Bb5 Nc6": the number and where Black's move went.
        std::string pair = pairs[i];
        if (pair.ends_with(", king taken")) pair.resize(pair.size() - 12);
        const std::string number = pair.substr(0, pair.find(' '));
        EXPECT_EQ(turns[i], number + " " + pair.substr(pair.size() - 2)) << pair;
    }
}

// The reasoning is kept with the game: after a takeback the turns of the
// game as it stands are written, each as it was weighed when played (a
// turn taken back and played again, by a replay from a kept copy, keeps its
// own).
TEST_F(TorvelHeadlessTest, ExplainWritesTheGameAsItStands) {
    const std::string two = "click e2 click e4\nclick d2 click d4\n";
    const ChildRun whole = Run({"--explain", Write("two", two)});
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    ASSERT_EQ(whole.OutLines().size(), 2u) << whole.Out;
    const ChildRun taken = Run({"--explain", Write("taken", two + "takeback click g1 click f3\n")});
    ASSERT_EQ(taken.Status, 0) << taken.Err;
    ASSERT_EQ(taken.OutLines().size(), 2u) << taken.Out;
    EXPECT_EQ(taken.OutLines()[0], whole.OutLines()[0]);
    EXPECT_NE(taken.OutLines()[1], whole.OutLines()[1]);
    EXPECT_EQ(taken.OutLines()[1].rfind("{\"turn\": 2,", 0), 0u) << taken.OutLines()[1];
    const ChildRun back = Run({"--explain", Write("back", two + "takeback takeback\n")});
    ASSERT_EQ(back.Status, 0) << back.Err;
    EXPECT_EQ(back.Out, "");
}

}  // namespace
