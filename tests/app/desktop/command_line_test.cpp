// The torvel program's command line, run as a separate process: what it
// prints, where, and its exit code. None of these runs opens a window.
#include "app/desktop/command_line.h"

#include <gtest/gtest.h>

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
    options.OutputFile = out;
    // Without a display a run that wrongly started the game would end at
    // once with exit code 1, not hang.
    options.ReplaceEnvironment = true;
    options.Environment = {"SDL_VIDEODRIVER=offscreen-not-there", "SDL_AUDIODRIVER=dummy"};
    ChildRun run = RunChild(TORVEL_GAME_BIN, args, options);
    EXPECT_NE(run.Status, 127) << "cannot start " << TORVEL_GAME_BIN;
    return run;
}

TEST(TorvelCommandLine, HelpPrintsTheUsageToStandardOutput) {
    const ChildRun o = RunTorvel({"--help"});
    EXPECT_EQ(o.Status, 0);
    EXPECT_EQ(o.Out, TorvelUsage);
    EXPECT_EQ(o.Err, "");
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
    const struct {
        std::vector<std::string> Args;
        const char* Named;  // what the first line of standard error names
    } cases[] = {
        {{"-x"}, "unknown option -x"},
        {{"--fullscreenx"}, "unknown option --fullscreenx"},
        {{"-h"}, "unknown option -h"},
        {{"--"}, "unknown option --"},
        {{"game.pgn"}, "unexpected argument game.pgn"},
        {{""}, "unexpected argument "},
        {{"--help", "extra"}, "unexpected argument extra"},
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
        const std::string args = c.Args.empty() ? "" : c.Args.back();
        EXPECT_EQ(o.Status, 2) << args;
        EXPECT_EQ(o.Out, "") << args;
        EXPECT_EQ(o.Err, std::string("torvel: ") + c.Named +
                             "\nusage: torvel [--fullscreen] [--integer-scale] [--speak] "
                             "[--record FILE | --continue [FILE]]\n"
                             "       torvel --help | --version\n"
                             "Try 'torvel --help' for the options and keys.\n")
            << args;
    }
}

TEST(TorvelCommandLine, AnOutputThatCannotBeWrittenIsAnError) {
    const ChildRun o = RunTorvel({"--version"}, "/dev/full");
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("cannot write to standard output"), std::string::npos) << o.Err;
}

// A game's file that cannot be used is refused before the window would open
// (these runs have no display: a run that tried would end with status 1),
// named with its line and token, and left as it was.
TEST(TorvelCommandLine, AFileThatCannotBeUsedIsRefusedBeforeTheWindowOpens) {
    const fs::path folder = MakeTempFolder("torvel-file");
    ASSERT_FALSE(folder.empty());
    auto write = [&](const char* name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return (folder / name).string();
    };
    const std::string bad = write("bad", "enter\nup\nclick e9\n");
    const std::string kept = write("kept", "enter\n");
    const std::string esc = write("esc", "enter esc\n");
    const std::string takeback = write("takeback", "enter\ntakeback\n");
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
        EXPECT_EQ(o.Err.rfind("torvel: ", 0), 0u) << o.Err;
        EXPECT_NE(o.Err.find(c.Says), std::string::npos) << o.Err;
        EXPECT_EQ(o.Err.find("BGI Error"), std::string::npos) << o.Err;
    }
    EXPECT_EQ(ReadWholeFile(bad), "enter\nup\nclick e9\n");
    EXPECT_EQ(ReadWholeFile(kept), "enter\n");
    EXPECT_EQ(ReadWholeFile(esc), "enter esc\n");
    EXPECT_EQ(ReadWholeFile(takeback), "enter\ntakeback\n");
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"bad", "esc", "kept", "takeback"}));
    RemoveTempFolder(folder);
}

TEST(CommandLine, OptionsRead) {
    const struct {
        std::vector<const char*> Args;
        CommandAction Action;
        bool Fullscreen;
        std::string Record = "", Continue = "";
        bool IntegerScale = false;
        bool Kept = false;
        bool Speak = false;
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
        {{"--speak", "--continue"}, CommandAction::Play, false, "", "", false, true, true},
        {{"--integer-scale", "--fullscreen", "--record", "g"},
         CommandAction::Play,
         true,
         "g",
         "",
         true},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"torvel"};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.Action, c.Action) << c.Args.size();
        EXPECT_EQ(line.Fullscreen, c.Fullscreen) << c.Args.size();
        EXPECT_EQ(line.IntegerScale, c.IntegerScale) << c.Args.size();
        EXPECT_EQ(line.RecordFile, c.Record) << c.Args.size();
        EXPECT_EQ(line.ContinueFile, c.Continue) << c.Args.size();
        EXPECT_EQ(line.ContinueKept, c.Kept) << c.Args.size();
        EXPECT_EQ(line.Speak, c.Speak) << c.Args.size();
        EXPECT_EQ(line.Problem, "");
    }
}

}  // namespace
