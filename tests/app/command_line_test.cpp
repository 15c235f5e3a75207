// The torvel program's command line, run as a separate process: what it
// prints, where, and its exit code. None of these runs opens a window.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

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
         {"--fullscreen", "--help", "--version", "F11", "F12", "Ctrl+M", "Alt+Enter", "Esc"})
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
    };
    for (const auto& c : cases) {
        const ChildRun o = RunTorvel(c.Args);
        const std::string args = c.Args.empty() ? "" : c.Args.back();
        EXPECT_EQ(o.Status, 2) << args;
        EXPECT_EQ(o.Out, "") << args;
        EXPECT_EQ(o.Err, std::string("torvel: ") + c.Named + "\n" + TorvelUsage) << args;
    }
}

TEST(TorvelCommandLine, AnOutputThatCannotBeWrittenIsAnError) {
    const ChildRun o = RunTorvel({"--version"}, "/dev/full");
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("cannot write to standard output"), std::string::npos) << o.Err;
}

TEST(CommandLine, OptionsRead) {
    const struct {
        std::vector<const char*> Args;
        CommandAction Action;
        bool Fullscreen;
    } cases[] = {
        {{}, CommandAction::Play, false},
        {{"--fullscreen"}, CommandAction::Play, true},
        {{"--fullscreen", "--fullscreen"}, CommandAction::Play, true},
        {{"--version", "--fullscreen"}, CommandAction::ShowVersion, true},
        {{"--version", "--help"}, CommandAction::ShowHelp, false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"torvel"};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.Action, c.Action) << c.Args.size();
        EXPECT_EQ(line.Fullscreen, c.Fullscreen) << c.Args.size();
        EXPECT_EQ(line.Problem, "");
    }
}

}  // namespace
