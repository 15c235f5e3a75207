// The torvel program's command line, run as a separate process: what it
// prints, where, and its exit code. None of these runs opens a window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/command_line.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int Status = -1;  // exit status, or -1 when it did not exit normally
    std::string Out, Err;
};

// Reads in binary up to the end of the file; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TorvelCommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X letters in place.
        char name[] = "/tmp/torvel-cmdline-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Run runs torvel with these arguments and no display, its standard
    // output going to `out` (a file of the test's folder by default).
    Outcome Run(const std::vector<std::string>& args, std::string out = "") {
        const fs::path outPath = out.empty() ? folder / "stdout" : fs::path(out);
        const fs::path errPath = folder / "stderr";
        // The child carries out these actions in the order added, before the program starts.
        // Standard input is /dev/null, so a read from it meets the end of the file at once instead
        // of waiting for a terminal.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // posix_spawn takes pointers to non-const char, hence the casts. The array borrows the
        // strings of `args`, which outlive the call, and its first entry is the program's own
        // path.
        std::vector<char*> argv{const_cast<char*>(TORVEL_GAME_BIN)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Without a display a run that wrongly started the game would end
        // at once with exit code 1, not hang.
        std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen-not-there",
                                     "SDL_AUDIODRIVER=dummy"};
        // The child receives these two variables and nothing else, so settings of the shell that
        // runs the tests cannot change the result.
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid;
        Outcome outcome;
        // posix_spawn returns the error number itself, and pid is meaningful only when that is 0.
        // This is why the function returns before waitpid on failure, with Status still -1.
        int spawned =
            posix_spawn(&pid, TORVEL_GAME_BIN, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        if (spawned != 0) return outcome;
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) outcome.Status = WEXITSTATUS(status);
        // A caller's own output target is not read back. With /dev/full that would not end, since
        // reading the device gives zero bytes without limit.
        if (out.empty()) outcome.Out = ReadFile(outPath);
        outcome.Err = ReadFile(errPath);
        return outcome;
    }

    fs::path folder;
};

TEST_F(TorvelCommandLineTest, HelpPrintsTheUsageToStandardOutput) {
    const Outcome o = Run({"--help"});
    EXPECT_EQ(o.Status, 0);
    EXPECT_EQ(o.Out, TorvelUsage);
    EXPECT_EQ(o.Err, "");
    // The comparison above cannot notice an option missing from TorvelUsage itself, so the words a
    // player needs are looked for as well.
    for (const char* word :
         {"--fullscreen", "--help", "--version", "F11", "F12", "Ctrl+M", "Alt+Enter", "Esc"})
        EXPECT_NE(o.Out.find(word), std::string::npos) << word;
}

TEST_F(TorvelCommandLineTest, VersionPrintsTheProjectVersion) {
    const Outcome o = Run({"--version"});
    EXPECT_EQ(o.Status, 0);
    // Compares the whole output, so an extra line or a missing line end fails too.
    EXPECT_EQ(o.Out, std::string("torvel ") + TORVEL_VERSION + "\n");
    EXPECT_EQ(o.Err, "");
}

TEST_F(TorvelCommandLineTest, AnythingElsePrintsTheUsageToStandardErrorAndExits2) {
    // In each row the last argument is the one at fault. Rows with --help or --version before it
    // show that a later error wins: nothing of the usage or the version may reach standard output.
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
        const Outcome o = Run(c.Args);
        // Labels a failure with the argument at fault; the check for an empty list comes first
        // because back() needs at least one element.
        const std::string args = c.Args.empty() ? "" : c.Args.back();
        EXPECT_EQ(o.Status, 2) << args;
        EXPECT_EQ(o.Out, "") << args;
        // The full text is compared: for "-x" it is "torvel: unknown option -x", a line end, and
        // then the same usage that --help prints.
        EXPECT_EQ(o.Err, std::string("torvel: ") + c.Named + "\n" + TorvelUsage) << args;
    }
}

TEST_F(TorvelCommandLineTest, AnOutputThatCannotBeWrittenIsAnError) {
    // /dev/full opens normally but fails each write as if the disk were full. Short output may sit
    // in a buffer, so the failure may show only when that is flushed. The status is 1 here, apart
    // from the 2 for bad arguments.
    const Outcome o = Run({"--version"}, "/dev/full");
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("cannot write to standard output"), std::string::npos) << o.Err;
}

TEST(CommandLine, OptionsRead) {
    // These rows call the parser in this process. They show that repeating --fullscreen is
    // harmless, that --version still records it, and that --help after --version takes over.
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
        // The parser is given a program name first, as main would be, so the row {"--fullscreen"}
        // arrives as a count of 2. No closing null is added; the count alone marks the end.
        std::vector<const char*> argv{"torvel"};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.Action, c.Action) << c.Args.size();
        EXPECT_EQ(line.Fullscreen, c.Fullscreen) << c.Args.size();
        // A valid command line must leave the problem text empty, whichever action it selects.
        EXPECT_EQ(line.Problem, "");
    }
}

}  // namespace
