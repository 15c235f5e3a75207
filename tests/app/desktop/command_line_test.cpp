// The torvel program's command line, run as a separate process: what it
// prints, where, and its exit code. None of these runs opens a window.
#include "app/desktop/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// RunTorvel runs torvel with these arguments and no display, its standard output
// going to `out` when given.
ChildRun RunTorvel(const std::vector<std::string>& args, const std::string& out = "") {
    ChildOptions options;
    // With an empty name the output comes back in ChildRun.Out, which the tests compare.
    options.OutputFile = out;
    // Without a display a run that wrongly started the game would end at
    // once with exit code 1, not hang.
    options.ReplaceEnvironment = true;
    // SDL has no video driver of the first name, so starting its video fails, while the dummy
    // audio driver needs no sound device.
    options.Environment = {"SDL_VIDEODRIVER=offscreen-not-there", "SDL_AUDIODRIVER=dummy"};
    ChildRun run = RunChild(TORVEL_GAME_BIN, args, options);
    // Status 127 is the usual sign that a program could not be started at all. The check is an
    // EXPECT because gtest's ASSERT macros return without a value, which a function returning
    // ChildRun cannot do.
    EXPECT_NE(run.Status, 127) << "cannot start " << TORVEL_GAME_BIN;
    return run;
}

TEST(TorvelCommandLine, HelpPrintsTheUsageToStandardOutput) {
    const ChildRun o = RunTorvel({"--help"});
    EXPECT_EQ(o.Status, 0);
    EXPECT_EQ(o.Out, TorvelUsage);
    EXPECT_EQ(o.Err, "");
    // Comparing with TorvelUsage alone would still pass if an option were dropped from that text,
    // so the words a player needs are looked for one by one.
    for (const char* word :
         {"--fullscreen", "--record FILE", "--continue FILE", "--help", "--version", "F2", "F11",
          "F12", "Ctrl+M", "Alt+Enter", "Esc", "click", "torvel-headless FILE"})
        EXPECT_NE(o.Out.find(word), std::string::npos) << word;
}

TEST(TorvelCommandLine, VersionPrintsTheProjectVersion) {
    const ChildRun o = RunTorvel({"--version"});
    EXPECT_EQ(o.Status, 0);
    EXPECT_EQ(o.Out, std::string("torvel ") + TORVEL_VERSION + "\n");
    EXPECT_EQ(o.Err, "");
}

TEST(TorvelCommandLine, AnythingElsePrintsTheUsageToStandardErrorAndExits2) {
    // The rows fix how words are paired. --record takes the next word, so "--record a b" leaves b
    // as a second game and the two clash. --continue does not take an option as its file, so
    // "--continue --continue a" is the option given twice. A bad option is refused even after
    // --version, and neither -h nor a bare -- has a meaning of its own.
    const struct {
        std::vector<std::string> Args;
        const char* Named;  // what the first line of standard error names
    } cases[] = {
        {{"-x"}, "unknown option -x"},
        {{"--fullscreenx"}, "unknown option --fullscreenx"},
        {{"-h"}, "unknown option -h"},
        {{"--"}, "unknown option --"},
        {{"a.torvel", "b.torvel"}, "unexpected argument b.torvel (one FILE at most)"},
        {{""}, "unexpected argument "},
        {{"--record", "a", "b"}, "--record and a FILE cannot go together"},
        {{"a", "--continue", "b"}, "--continue and a FILE cannot go together"},
        {{"--continue", "0"},
         "--continue 0: the recent games are numbered from 1 (torvel --games lists them)"},
        {{"--forget"}, "--forget needs the number N of a recent game (torvel --games lists them)"},
        {{"--forget", "x"},
         "--forget needs the number N of a recent game (torvel --games lists them)"},
        {{"--forget", "1", "--forget", "2"}, "--forget given twice"},
        {{"--games", "--forget", "1"}, "--games and --forget cannot go together"},
        {{"--games", "--record", "a"}, "--games plays no game: it cannot go with --record"},
        {{"--forget", "2", "a"}, "--forget plays no game: it cannot go with a FILE"},
        {{"--fullscreen", "--version", "--bad"}, "unknown option --bad"},
        {{"--\x1b[2J"}, "unknown option --\\x1B[2J"},  // shown safely on a terminal
        {{"--record"}, "--record needs a FILE"},
        {{"--continue", "a", "--continue"}, "--continue given twice"},
        {{"--continue", "--continue", "a"}, "--continue given twice"},
        {{"--continue", "--record", "b"}, "--record and --continue cannot go together"},
        {{"--record", "b", "--continue"}, "--record and --continue cannot go together"},
        {{"--record", ""}, "--record needs a FILE, not an empty name"},
        {{"--record", "a", "--continue", "b"}, "--record and --continue cannot go together"},
        {{"--continue", "a", "--record", "b"}, "--record and --continue cannot go together"},
        {{"--record", "a", "--record", "b"}, "--record given twice"},
        {{"--continue", "a", "--continue", "a"}, "--continue given twice"},
    };
    for (const auto& c : cases) {
        const ChildRun o = RunTorvel(c.Args);
        // The last argument labels a failure. The test for an empty list is there because back()
        // on an empty vector is undefined.
        const std::string args = c.Args.empty() ? "" : c.Args.back();
        EXPECT_EQ(o.Status, 2) << args;
        EXPECT_EQ(o.Out, "") << args;
        // The whole of standard error is compared, so nothing may come before or after: -x gives
        // "torvel: unknown option -x", a newline and then the short usage.
        EXPECT_EQ(o.Err, std::string("torvel: ") + c.Named + "\n" + TorvelShortUsage) << args;
    }
}

TEST(TorvelCommandLine, AnOutputThatCannotBeWrittenIsAnError) {
    // On Linux /dev/full opens normally but fails every write with "no space left", so the program
    // has to notice that its text never got out.
    const ChildRun o = RunTorvel({"--version"}, "/dev/full");
    // Status 1 keeps a failed write apart from a wrong command line, which ends with 2.
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("cannot write to standard output"), std::string::npos) << o.Err;
}

// A game's file that cannot be used is refused before the window would open
// (these runs have no display: a run that tried would end with status 1),
// named with its line and token, and left as it was.
TEST(TorvelCommandLine, AFileThatCannotBeUsedIsRefusedBeforeTheWindowOpens) {
    const fs::path folder = MakeTempFolder("torvel-file");
    // With an empty path, folder / name would be a relative name and the files below would land in
    // the working directory.
    ASSERT_FALSE(folder.empty());
    auto write = [&](const char* name, const std::string& content) {
        // The stream is a temporary, destroyed at the end of this statement, so the content is
        // written out before a run reads the file.
        std::ofstream(folder / name, std::ios::binary) << content;
        return (folder / name).string();
    };
    const std::string bad = write("bad", "enter\nup\nclick e9\n");
    // This one is a valid game: only --record refuses it, because recording would need a file
    // without a game in it.
    const std::string kept = write("kept", "enter\n");
    const std::string esc = write("esc", "enter esc\n");
    const std::string takeback = write("takeback", "enter\ntakeback\n");
    // Says is only a part of the message. Where it begins with the path, it also checks that the
    // file is named right before the reason.
    const struct {
        std::vector<std::string> Args;
        std::string Says;
    } cases[] = {
        {{"--continue", bad}, bad + " line 3: bad token \"e9\" (expected a square a1 .. h8"},
        {{"--continue", esc}, esc + " line 1: an Esc (key code 27) ends the game there"},
        {{"--continue", takeback}, takeback + " line 2: a takeback is no key of a game as played"},
        {{"--continue", (folder / "missing").string()}, "cannot open"},
        {{"--continue", folder.string()}, "it is a folder"},
        {{"--record", kept}, kept + " already holds a game"},
        {{"--fullscreen", "--record", folder.string()}, "it is a folder"},
    };
    for (const auto& c : cases) {
        const ChildRun o = RunTorvel(c.Args);
        EXPECT_EQ(o.Status, 2) << c.Args.back() << ": " << o.Err;
        EXPECT_EQ(o.Out, "");
        // rfind with position 0 can only match at the very start, so this tests that the message
        // begins with "torvel: ".
        EXPECT_EQ(o.Err.rfind("torvel: ", 0), 0u) << o.Err;
        EXPECT_NE(o.Err.find(c.Says), std::string::npos) << o.Err;
        EXPECT_EQ(o.Err.find("BGI Error"), std::string::npos) << o.Err;
    }
    EXPECT_EQ(ReadWholeFile(bad), "enter\nup\nclick e9\n");
    EXPECT_EQ(ReadWholeFile(kept), "enter\n");
    EXPECT_EQ(ReadWholeFile(esc), "enter esc\n");
    EXPECT_EQ(ReadWholeFile(takeback), "enter\ntakeback\n");
    // The exact list also shows that continuing "missing" did not create it and that no run left
    // an extra file behind.
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"bad", "esc", "kept", "takeback"}));
    RemoveTempFolder(folder);
}

// The recent games from the command line: listed newest first, one line
// each, numbered; one forgotten by its number; a number or a file that
// cannot be gone on with refused before the window would open.
TEST(TorvelCommandLine, TheRecentGamesAreListedGoneOnWithAndForgotten) {
    const fs::path state = MakeTempFolder("torvel-games");
    ASSERT_FALSE(state.empty());
    fs::create_directories(state / "torvel" / "games");
    // The time a game was played is taken from its file's modification time, so that is set after
    // the text is written and the stream closed; a later write would put the present time back.
    auto game = [&](const char* name, const std::string& text, time_t played) {
        const fs::path path = state / "torvel" / "games" / name;
        std::ofstream(path) << text;
        // The first entry is the access time and the second the modification time, each in seconds
        // and nanoseconds.
        const timespec times[2] = {{played, 0}, {played, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    game("a.torvel", "right right right right enter up up enter\n", 1700000000);
    // Six clicks make three moves: e2 to e4, e1 to e2 and e2 to e3. The file is 600 seconds newer
    // than a.torvel, so it is listed as game 1.
    game("b.torvel", "click e2 click e4 click e1 click e2 click e2 click e3\n", 1700000600);
    const std::string newer = "# torvel-format: 3\nenter\n";
    // It lies outside torvel/games, so it is not counted among the kept games and can only be
    // reached by its path.
    std::ofstream(state / "newer") << newer;
    // Unlike RunTorvel, this points XDG_STATE_HOME at the test's folder, so the games listed and
    // forgotten are the ones made here. TZ=UTC makes the printed times the same on every machine.
    auto run = [&](const std::vector<std::string>& args) {
        ChildOptions options;
        options.ReplaceEnvironment = true;
        options.Environment = {"SDL_VIDEODRIVER=offscreen-not-there", "SDL_AUDIODRIVER=dummy",
                               "TZ=UTC", "XDG_STATE_HOME=" + state.string()};
        return RunChild(TORVEL_GAME_BIN, args, options);
    };
    ChildRun o = run({"--games"});
    EXPECT_EQ(o.Status, 0) << o.Err;
    // 1700000600 is 22:23:20 UTC on 14 November 2023, shown without its seconds; 1700000000 is ten
    // minutes earlier.
    EXPECT_EQ(o.Out,
              " 1  2023-11-14 22:23  3 moves, your king taken\n"
              " 2  2023-11-14 22:13  1 move, playing\n");
    EXPECT_EQ(o.Err, "");
    // Number 3 is the first one past the two kept games. The same newer file is reported as
    // "cannot use" after --continue but as "cannot open" when given as a plain FILE.
    const struct {
        std::vector<std::string> Args;
        std::string Says;
    } refused[] = {
        {{"--continue", "3"},
         "torvel: there is no game 3: 2 games are kept (torvel --games lists them)\n"},
        {{"--continue", (state / "newer").string()},
         "torvel: cannot use " + (state / "newer").string() +
             ": it was made by a newer Torvel; this one reads format 1\n"},
        {{(state / "newer").string()},
         "torvel: cannot open " + (state / "newer").string() +
             ": it was made by a newer Torvel; this one reads format 1\n"},
        {{"--forget", "3"},
         "torvel: there is no game 3: 2 games are kept (torvel --games lists them)\n"},
    };
    for (const auto& c : refused) {
        o = run(c.Args);
        EXPECT_NE(o.Status, 0) << c.Args[0];
        EXPECT_EQ(o.Err, c.Says);
    }
    EXPECT_EQ(ReadWholeFile(state / "newer"), newer);
    {
        // The last game, played in another torvel: listed so, and refused.
        const fs::path last = state / "torvel" / "games" / "b.torvel";
        // O_CLOEXEC keeps the started torvel from inheriting this descriptor, and with it a share
        // in the lock.
        const int held = open(last.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        // The lock stands for another running torvel. flock locks belong to an open file, so a
        // process that opens the same path anew meets it as a stranger's.
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        o = run({"--games"});
        // Only the first line is compared, as the other game is not affected by the lock.
        EXPECT_EQ(o.Out.substr(0, o.Out.find('\n')),
                  " 1  2023-11-14 22:23  being played in another torvel");
        // Without a number the newest game is meant. Being locked, it is refused, and the older
        // a.torvel is not taken in its place.
        o = run({"--continue"});
        EXPECT_EQ(o.Status, 2);
        EXPECT_EQ(o.Err, "torvel: cannot use " + last.string() +
                             ": its game is open elsewhere, in another torvel\n");
        // This was the only descriptor holding the lock, so closing it frees b.torvel before it is
        // forgotten.
        close(held);
    }
    o = run({"--forget", "1"});
    EXPECT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(o.Out, "Game 1 (b.torvel) is forgotten.\n");
    // The numbers are places in the list, not fixed names: with b.torvel gone, a.torvel moves up
    // from 2 to 1, and the next --forget 1 removes it.
    o = run({"--games"});
    EXPECT_EQ(o.Out, " 1  2023-11-14 22:13  1 move, playing\n");
    o = run({"--forget", "1"});
    o = run({"--games"});
    EXPECT_EQ(o.Out, "No game is kept yet.\n");
    // With nothing kept the message differs from the one for a number too high, which tells how
    // many games there are.
    o = run({"--continue", "1"});
    EXPECT_EQ(o.Status, 2);
    EXPECT_EQ(o.Err, "torvel: no game is kept\n");
    RemoveTempFolder(state);
}

TEST(CommandLine, OptionsRead) {
    // Rows are filled in by position and may stop early, the remaining fields keeping their
    // defaults. A new field therefore belongs at the end, or the values of the longer rows shift
    // into the wrong ones.
    const struct {
        std::vector<const char*> Args;
        // --help wins over --version and --games, whichever comes first.
        CommandAction Action;
        bool Fullscreen;
        // --record takes the next word even when it looks like an option, so "--record
        // --fullscreen" records to a file of that name and leaves Fullscreen false.
        std::string Record = "", Continue = "";
        bool IntegerScale = false;
        // True when --continue has neither a file nor a number after it.
        bool Kept = false;
        bool Speak = false;
        // Games are numbered from 1, so 0 can mean that no number was given.
        int Number = 0, Forget = 0;
        std::string Open = "";
    } cases[] = {
        {{}, CommandAction::Play, false},
        {{"--fullscreen"}, CommandAction::Play, true},
        {{"--fullscreen", "--fullscreen"}, CommandAction::Play, true},
        {{"--version", "--fullscreen"}, CommandAction::ShowVersion, true},
        {{"--version", "--help"}, CommandAction::ShowHelp, false},
        {{"--record", "game.txt"}, CommandAction::Play, false, "game.txt"},
        {{"--record", "--fullscreen"}, CommandAction::Play, false, "--fullscreen"},  // the FILE
        {{"--continue", "my game", "--fullscreen"}, CommandAction::Play, true, "", "my game"},
        {{"--fullscreen", "--continue", "-"}, CommandAction::Play, true, "", "-"},
        // --continue alone, or before another option: the game the window keeps
        {{"--fullscreen", "--continue"}, CommandAction::Play, true, "", "", false, true},
        {{"--continue", "--integer-scale"}, CommandAction::Play, false, "", "", true, true},
        {{"--integer-scale"}, CommandAction::Play, false, "", "", true},
        // digits alone: a recent game's number; ./N: a file of that name
        {{"--continue", "12"}, CommandAction::Play, false, "", "", false, false, false, 12},
        {{"--continue", "./12"}, CommandAction::Play, false, "", "./12"},
        {{"--games", "--fullscreen"}, CommandAction::ListGames, true},
        {{"--forget", "3"}, CommandAction::ForgetGame, false, "", "", false, false, false, 0, 3},
        {{"--help", "--games"}, CommandAction::ShowHelp, false},
        {{"saved.torvel", "--fullscreen"},
         CommandAction::Play,
         true,
         "",
         "",
         false,
         false,
         false,
         0,
         0,
         "saved.torvel"},
        {{"--speak", "--continue"}, CommandAction::Play, false, "", "", false, true, true},
        {{"--integer-scale", "--fullscreen", "--record", "g"},
         CommandAction::Play,
         true,
         "g",
         "",
         true},
    };
    for (const auto& c : cases) {
        // The program's name takes the first place, as in main. No null pointer ends this list, so
        // the parser has to go by the count it is given.
        std::vector<const char*> argv{"torvel"};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.Action, c.Action) << c.Args.size();
        EXPECT_EQ(line.Fullscreen, c.Fullscreen) << c.Args.size();
        EXPECT_EQ(line.IntegerScale, c.IntegerScale) << c.Args.size();
        EXPECT_EQ(line.RecordFile, c.Record) << c.Args.size();
        EXPECT_EQ(line.ContinueFile, c.Continue) << c.Args.size();
        EXPECT_EQ(line.ContinueKept, c.Kept) << c.Args.size();
        EXPECT_EQ(line.ContinueNumber, c.Number) << c.Args.size();
        EXPECT_EQ(line.ForgetNumber, c.Forget) << c.Args.size();
        EXPECT_EQ(line.OpenFile, c.Open) << c.Args.size();
        EXPECT_EQ(line.Speak, c.Speak) << c.Args.size();
        // An empty Problem means that the command line was accepted.
        EXPECT_EQ(line.Problem, "");
    }
}

}  // namespace
