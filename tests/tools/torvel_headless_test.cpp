// The torvel-headless program, run as a separate process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int Status = -1;  // exit status, or -1 when it did not exit normally
    std::string Out, Err;
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream in(Out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TorvelHeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/torvel-headless-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, const std::string& content) {
        fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Run runs torvel-headless with these arguments and `input` on standard input.
    Outcome Run(std::vector<std::string> args, const std::string& input = "") {
        fs::path in = Write("stdin", input), out = folder / "stdout", err = folder / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        args.insert(args.begin(), TORVEL_HEADLESS_BIN);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        Outcome outcome;
        pid_t pid;
        int spawned =
            posix_spawn(&pid, TORVEL_HEADLESS_BIN, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << TORVEL_HEADLESS_BIN;
            return outcome;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.Out = ReadFile(out);
        outcome.Err = ReadFile(err);
        return outcome;
    }

    fs::path folder;
};

TEST_F(TorvelHeadlessTest, HelpGoesToStandardOutput) {
    Outcome r = Run({"--help"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("usage: torvel-headless [--png FILE] [SCRIPT]"), std::string::npos)
        << r.Out;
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
    };
    for (const auto& args : cases) {
        Outcome r = Run(args);
        EXPECT_EQ(r.Status, 2) << args[0];
        EXPECT_EQ(r.Out, "") << args[0];
        EXPECT_NE(r.Err.find("usage: torvel-headless"), std::string::npos) << r.Err;
    }
    EXPECT_FALSE(fs::exists(folder / "a.png"));
}

TEST_F(TorvelHeadlessTest, BadScriptIsReportedAndNothingRuns) {
    Outcome r = Run({Write("keys", "up up\n# fine\nenter 300 esc\n")});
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
    for (const fs::path& script : {folder / "missing", folder}) {
        Outcome r = Run({script});
        EXPECT_EQ(r.Status, 2) << script;
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("cannot read"), std::string::npos) << r.Err;
    }
}

TEST_F(TorvelHeadlessTest, UnwritablePngExitsTwoAndLeavesNoFile) {
    fs::path script = Write("keys", "esc");
    const fs::path targets[] = {folder / "no-such-folder" / "x.png", folder};
    for (const fs::path& target : targets) {
        Outcome r = Run({"--png", target, script});
        EXPECT_EQ(r.Status, 2) << target;
        EXPECT_NE(r.Err.find(target.string()), std::string::npos) << r.Err;
    }
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"keys", "stderr", "stdin", "stdout"}));
}

// The game's start-up as the log shows it.
TEST_F(TorvelHeadlessTest, StartUpLogAndEmptyScript) {
    Outcome r = Run({});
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
    ASSERT_GE(lines.size(), first.size() + 1) << r.Out;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + first.size()), first);
    EXPECT_EQ(lines.back(), "eof");
    EXPECT_EQ(r.Err, "");
}

TEST_F(TorvelHeadlessTest, EscEndsWithExitZeroAndWritesThePng) {
    fs::path png = folder / "final.png";
    Outcome r = Run({"--png", png, Write("keys", "# start, then leave\nup esc\n")});
    EXPECT_EQ(r.Status, 0) << r.Err;
    std::vector<std::string> lines = r.OutLines();
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string> last = {"key 0", "key 72", "key 27", "exit 0"};
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), last);
    EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(TorvelHeadlessTest, StandardInputAndAFileGiveTheSameLog) {
    std::string keys = "right right enter up up enter 72 esc";
    Outcome fromFile = Run({Write("keys", keys)});
    Outcome fromStdin = Run({}, keys);
    Outcome fromDash = Run({"-"}, keys);
    EXPECT_EQ(fromFile.Status, 0);
    EXPECT_FALSE(fromFile.Out.empty());
    EXPECT_EQ(fromStdin.Out, fromFile.Out);
    EXPECT_EQ(fromDash.Out, fromFile.Out);
}

}  // namespace
