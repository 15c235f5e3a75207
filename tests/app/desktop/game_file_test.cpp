#include "app/desktop/game_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/desktop/whole_file.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Codes = std::vector<uint8_t>;

class GameFileTest : public TempFolderTest {
  protected:
    GameFileTest() : TempFolderTest("torvel-game-file") {}

    // The key codes a file reads as.
    static Codes CodesIn(const fs::path& path) {
        std::vector<PlayerInput> inputs;
        KeyScriptError error;
        EXPECT_TRUE(ParseKeyScript(ReadWholeFile(path), inputs, error))
            << path << " line " << error.Line << ": " << error.Token;
        Codes codes;
        for (const PlayerInput& input : inputs) codes.push_back(input.Code);
        return codes;
    }

    // The inputs the replay of a file gone on with gives.
    static std::vector<PlayerInput> Replayed(GameFile& file) {
        std::vector<PlayerInput> inputs;
        PlayerInput input;
        while (file.Replay().Next(input)) inputs.push_back(input);
        return inputs;
    }
};

// The keys go in one a line, the arrows by name; Esc is not written.
TEST_F(GameFileTest, ANewFileGetsTheKeysOfTheGame) {
    const fs::path path = folder / "game";
    GameFile file;
    std::string problem;
    ASSERT_TRUE(file.OpenNew(path, problem)) << problem;
    EXPECT_EQ(ReadWholeFile(path), GameFileHeader);
    for (uint8_t code : {13, 0, 72, 72, 104, 0, 77, 13, 27}) file.KeyRead(code);
    EXPECT_EQ(ReadWholeFile(path),
              std::string(GameFileHeader) + "enter\nup\n72\n104\nright\nenter\n");
    EXPECT_EQ(CodesIn(path), (Codes{13, 0, 72, 72, 104, 0, 77, 13}));
    EXPECT_FALSE(file.TakeProblem(problem));
}

// Each key is in the file as soon as KeyRead returns (an arrow's 0 with its
// second code).
TEST_F(GameFileTest, EachKeyIsOnDiskBeforeTheNext) {
    const fs::path path = folder / "game";
    GameFile file;
    std::string problem;
    ASSERT_TRUE(file.OpenNew(path, problem)) << problem;
    const Codes keys = {0, 80, 13, 72, 0, 75, 13};
    Codes sofar;
    for (uint8_t code : keys) {
        file.KeyRead(code);
        sofar.push_back(code);
        const bool arrowBegun = code == 0;
        Codes want(sofar.begin(), sofar.end() - (arrowBegun ? 1 : 0));
        EXPECT_EQ(CodesIn(path), want) << "after " << sofar.size() << " keys";
    }
}

// A new game keeps the file's game among the recent games at once, and
// leaves the file as it is until its first move, which replaces it whole.
TEST_F(GameFileTest, ANewGameKeepsTheGameBeforeAndStartsTheFileAfreshAtItsFirstMove) {
    const fs::path path = folder / "game";
    fs::create_directory(folder / "state");
    GamesFolder games;
    std::string problem;
    ASSERT_TRUE(games.Open((folder / "state").string(), problem)) << problem;
    GameFile file;
    file.KeepGamesIn(&games);
    ASSERT_TRUE(file.OpenNew(path, problem)) << problem;
    for (uint8_t code : {13, 0, 72, 13, 0}) file.KeyRead(code);
    const std::string before = ReadWholeFile(path);
    file.StartAfresh();
    file.KeyRead(72);  // the 0 before the new game is forgotten
    EXPECT_EQ(ReadWholeFile(path), before);
    std::vector<std::string> told;
    const std::vector<RecentGame> kept = games.Games(false, told);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadWholeFile(folder / "state" / "games" / kept[0].Name), before);
    EXPECT_TRUE(told.empty());
    file.MovePlayed();
    EXPECT_EQ(ReadWholeFile(path), std::string(GameFileHeader) + "72\n");
    file.KeyRead(13);
    EXPECT_EQ(ReadWholeFile(path), std::string(GameFileHeader) + "72\nenter\n");
    EXPECT_FALSE(file.TakeProblem(problem)) << problem;
}

// A file that is there already, with anything in it, is not a new game's.
TEST_F(GameFileTest, ANewGameRefusesAFileInUseAndLeavesItAlone) {
    const fs::path kept = Write("kept", "enter\nup\n");
    const fs::path oneKey = Write("one key", "7");
    const fs::path passwd = Write("passwd", "root:x:0:0:root:/root:/bin/bash\n");
    const fs::path binary = Write("binary", std::string("\x7f"
                                                        "ELF\x02\x01\x01\0\0",
                                                        9));
    const fs::path empty = Write("empty", "");
    mkfifo((folder / "fifo").c_str(), 0600);
    const struct {
        fs::path Path;
        const char* Says;
    } cases[] = {
        {kept, "already holds a game: go on with it with --continue"},
        {oneKey, "already holds a game"},
        {passwd, "holds something that is not a Torvel game: record to a new file"},
        {binary, "holds something that is not a Torvel game"},
        {folder, "it is a folder"},
        {folder / "missing" / "game", "No such file or directory"},
        {folder / "fifo", "it is not a regular file"},
    };
    for (const auto& c : cases) {
        GameFile file;
        std::string problem;
        EXPECT_FALSE(file.OpenNew(c.Path, problem)) << c.Path;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_NE(problem.find(c.Says), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.Path.string()), std::string::npos) << problem;
        if (c.Path == passwd || c.Path == binary) {
            EXPECT_EQ(problem.find("--continue"), std::string::npos) << problem;
        }
    }
    EXPECT_EQ(ReadWholeFile(kept), "enter\nup\n");
    EXPECT_EQ(ReadWholeFile(passwd), "root:x:0:0:root:/root:/bin/bash\n");
    EXPECT_EQ(ReadWholeFile(binary).size(), 9u);
    EXPECT_EQ(ReadWholeFile(oneKey), "7");
    EXPECT_FALSE(fs::exists(folder / "missing"));

    GameFile file;
    std::string problem;
    EXPECT_TRUE(file.OpenNew(empty, problem)) << problem;
}

// A file that holds no key is an empty game: a recording left with its
// header alone (a game that never got a key), or comments and blanks. The
// keys go on after what it holds.
TEST_F(GameFileTest, ANewGameTakesAFileWithoutAKey) {
    const struct {
        const char* Name;
        std::string Holds, Then;
    } cases[] = {
        {"header", GameFileHeader, std::string(GameFileHeader) + "enter\nup\n"},
        {"comment", "# mine", "# mine\nenter\nup\n"},
        {"blanks", " \n\t\n", " \n\t\nenter\nup\n"},
    };
    for (const auto& c : cases) {
        const fs::path path = Write(c.Name, c.Holds);
        GameFile file;
        std::string problem;
        ASSERT_TRUE(file.OpenNew(path, problem)) << c.Name << ": " << problem;
        EXPECT_EQ(ReadWholeFile(path), c.Holds) << c.Name;
        for (uint8_t code : {13, 0, 72}) file.KeyRead(code);
        EXPECT_EQ(ReadWholeFile(path), c.Then) << c.Name;
        EXPECT_EQ(CodesIn(path), (Codes{13, 0, 72})) << c.Name;
    }
}

TEST_F(GameFileTest, GoingOnReadsTheGameAndAddsToIt) {
    const fs::path path = Write("game", "# mine\nenter up up\nclick e4\n0 13");
    GameFile file;
    std::string problem;
    ASSERT_TRUE(file.OpenToGoOn(path, problem)) << problem;
    EXPECT_EQ(Replayed(file),
              (std::vector<PlayerInput>{PlayerInput::Key(13), PlayerInput::Key(0),
                                        PlayerInput::Key(72), PlayerInput::Key(0),
                                        PlayerInput::Key(72), PlayerInput::Click(210, 310),
                                        PlayerInput::Key(0), PlayerInput::Key(13)}));
    file.KeyRead(0);
    file.KeyRead(80);
    // The last line had no end: the first key goes on a line of its own.
    EXPECT_EQ(ReadWholeFile(path), "# mine\nenter up up\nclick e4\n0 13\ndown\n");
}

// The replay reads the file again as the game asks for its keys: a file
// changed in place meanwhile, so that it no longer reads as it did, ends the
// replay there and stops the recording, leaving the file as it was made.
TEST_F(GameFileTest, AFileChangedBeforeItsReplayEndsTheReplayAndTheRecording) {
    const fs::path path = Write("game", "enter\nup\nenter\n");
    GameFile file;
    std::string problem;
    ASSERT_TRUE(file.OpenToGoOn(path, problem)) << problem;
    {
        std::fstream changed(path, std::ios::in | std::ios::out | std::ios::binary);
        changed.seekp(6);
        changed << "zz";
    }
    EXPECT_EQ(Replayed(file), std::vector<PlayerInput>{PlayerInput::Key(13)});
    ASSERT_TRUE(file.TakeProblem(problem));
    EXPECT_EQ(problem,
              "the game is no longer recorded: " + path.string() +
                  " changed while it was replayed (line 2: bad token \"zz\" (expected "
                  "up, down, left, right, enter, esc, click SQUARE or a key code 0..255))");
    file.KeyRead(13);
    EXPECT_EQ(ReadWholeFile(path), "enter\nzz\nenter\n");
}

// A file to go on with that cannot be used is refused as it is.
TEST_F(GameFileTest, GoingOnRefusesWhatIsNoGameAndTouchesNothing) {
    const std::string bad = "enter\nup up\nenter jump\nesc\n";
    const std::string esc = "# c\nenter\nup 027 enter\n";
    const std::string cut = "up\nenter\nclick";
    const std::string newer = "# Torvel\n# torvel-format: 2\nundo\n";
    const fs::path readOnly = Write("read-only", "enter\n");
    chmod(readOnly.c_str(), 0400);
    mkfifo((folder / "fifo").c_str(), 0600);
    const struct {
        fs::path Path;
        std::string Content;  // what it holds, unchanged; "" for no file
        const char* Says;
    } cases[] = {
        {Write("bad", bad), bad, "bad line 3: bad token \"jump\" (expected up, down"},
        {Write("esc", esc), esc, "esc line 3: an Esc (key code 27) ends the game there"},
        {Write("cut", cut), cut, "cut line 3: bad token \"click\" (expected a square a1 .. h8"},
        {Write("newer", newer), newer,
         "newer: it was made by a newer Torvel; this one reads format 1"},
        {folder / "missing", "", "cannot open"},
        {folder, "", "it is a folder"},
        {folder / "fifo", "", "it is not a regular file"},
        {readOnly, "enter\n", "Permission denied"},
    };
    for (const auto& c : cases) {
        if (c.Path == readOnly && geteuid() == 0) continue;  // root may write anyway
        GameFile file;
        std::string problem;
        EXPECT_FALSE(file.OpenToGoOn(c.Path, problem)) << c.Path;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(Replayed(file).empty());
        EXPECT_NE(problem.find(c.Says), std::string::npos) << problem;
        if (!c.Content.empty()) {
            EXPECT_EQ(ReadWholeFile(c.Path), c.Content);
        }
    }
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// A disk that fills up stops the recording, told once, and the file keeps
// whole keys only.
TEST_F(GameFileTest, AFullDiskStopsTheRecordingWithWholeKeys) {
    const fs::path path = folder / "game";
    GameFile file;
    std::string problem;
    ASSERT_TRUE(file.OpenNew(path, problem)) << problem;
    const size_t room = std::strlen(GameFileHeader) + 14;  // "enter\n" twice, then "en"
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = room;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 5; ++i) file.KeyRead(13);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(file.TakeProblem(problem));
    EXPECT_NE(problem.find("cannot write " + path.string()), std::string::npos) << problem;
    EXPECT_NE(problem.find("no longer recorded"), std::string::npos) << problem;
    EXPECT_FALSE(file.TakeProblem(problem));
    EXPECT_EQ(ReadWholeFile(path), std::string(GameFileHeader) + "enter\nenter\n");
    file.KeyRead(13);  // nothing more is written
    EXPECT_EQ(CodesIn(path), (Codes{13, 13}));
}

// A file is the game of one torvel at a time: while one has it open, another
// is refused it (with exit status 2 for the program), whether for a new game
// or to go on; once it is closed, it can be opened again.
TEST_F(GameFileTest, AFileOpenInOneGameIsRefusedToAnother) {
    const fs::path path = folder / "game";
    std::string problem;
    {
        GameFile first;
        ASSERT_TRUE(first.OpenNew(path, problem)) << problem;
        first.KeyRead(13);
        const std::string held = ReadWholeFile(path);
        GameFile second;
        EXPECT_FALSE(second.OpenToGoOn(path, problem));
        EXPECT_EQ(problem, "cannot use " + path.string() +
                               ": its game is open elsewhere, in another torvel");
        EXPECT_FALSE(second.OpenNew(path, problem));
        EXPECT_NE(problem.find("open elsewhere"), std::string::npos) << problem;
        for (const char* option : {"--continue", "--record"}) {
            ChildOptions options;
            options.ReplaceEnvironment = true;
            options.Environment = {"SDL_VIDEODRIVER=offscreen-not-there"};
            const ChildRun run = RunChild(TORVEL_GAME_BIN, {option, path.string()}, options);
            EXPECT_EQ(run.Status, 2) << option;
            EXPECT_EQ(run.Err, "torvel: cannot use " + path.string() +
                                   ": its game is open elsewhere, in another torvel\n")
                << option;
        }
        EXPECT_EQ(ReadWholeFile(path), held);
    }
    GameFile again;
    EXPECT_TRUE(again.OpenToGoOn(path, problem)) << problem;
    EXPECT_EQ(Replayed(again), std::vector<PlayerInput>{PlayerInput::Key(13)});
}

// A file longer than any game (16 MiB) is refused at once, its size named;
// one of 16 MiB is read.
TEST_F(GameFileTest, AFileLongerThanAnyGameIsRefusedWithItsSize) {
    const fs::path huge = folder / "huge", largest = folder / "largest";
    fs::resize_file(Write("huge", ""), 100 << 20);  // sparse: no time to write
    Write("largest", "enter\n" + std::string((16 << 20) - 6, '\n'));
    std::string problem;
    for (bool goOn : {true, false}) {
        GameFile file;
        EXPECT_FALSE(goOn ? file.OpenToGoOn(huge, problem) : file.OpenNew(huge, problem));
        EXPECT_EQ(problem, "cannot use " + huge.string() +
                               ": it is 104857600 bytes long, more than a game of Torvel can be "
                               "(16 MiB)");
    }
    EXPECT_EQ(fs::file_size(huge), 100u << 20);
    GameFile file;
    EXPECT_TRUE(file.OpenToGoOn(largest, problem)) << problem;
    EXPECT_EQ(Replayed(file), std::vector<PlayerInput>{PlayerInput::Key(13)});
}

// A full disk is told as such: at the start, where --record refuses the file,
// and during the game, where the file keeps whole keys. The disk is a tmpfs of
// one page, mounted in the test's folder (as root only).
TEST_F(GameFileTest, AFullDiskIsToldAsSuch) {
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs (it needs root): " << std::strerror(errno);
    }
    struct Unmount {
        fs::path Path;
        ~Unmount() { umount2(Path.c_str(), MNT_DETACH); }
    } unmount{disk};
    const fs::path filler = disk / "filler", path = disk / "game";

    Write("disk/filler", "x");  // the disk's one page
    GameFile refused;
    std::string problem;
    EXPECT_FALSE(refused.OpenNew(path, problem));
    EXPECT_EQ(problem, "cannot record to " + path.string() + ": the disk is full");
    fs::remove(filler);

    GameFile file;
    ASSERT_TRUE(file.OpenNew(path, problem)) << problem;
    int keys = 0;
    for (; keys < 4096 && !file.TakeProblem(problem); ++keys) file.KeyRead(13);
    EXPECT_LT(keys, 4096) << "the disk never filled";
    EXPECT_EQ(problem, "the game is no longer recorded: cannot write " + path.string() +
                           ": the disk is full");
    EXPECT_EQ(CodesIn(path), Codes(keys - 1, 13));
}

}  // namespace

namespace {

int crashAt = -1;  // the step of a rewrite at which the child is killed

void CrashAt(int step) {
    if (step == crashAt) raise(SIGKILL);
}

}  // namespace

// A rewrite killed at any of its steps leaves under the game's name either
// the game before or the new one, whole, never less: a player's file made
// to hold a new game at its first move, and a new recent game begun.
TEST_F(GameFileTest, AKillAtAnyStepOfARewriteLeavesTheOldGameOrTheNewWhole) {
    std::string old = GameFileHeader;
    for (int i = 0; i < 200; ++i) old += "right\nleft\n";
    const std::string fresh = std::string(GameFileHeader) + "enter\n";
    for (bool recent : {false, true}) {
        for (int step = 0; step <= 5; ++step) {  // 5: not killed
            const fs::path state =
                folder / ("state-" + std::to_string(recent) + std::to_string(step));
            fs::create_directory(state);
            fs::create_directory(state / "games");
            const fs::path path = recent ? state / "games" / "2000-01-01-000000.torvel"
                                         : folder / ("game-" + std::to_string(step));
            std::ofstream(path, std::ios::binary) << old;
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                GamesFolder games;
                std::string problem;
                GameFile file;
                if (!games.Open(state.string(), problem)) _exit(3);
                file.KeepGamesIn(&games);
                const bool opened = recent ? file.StartRecent(path.filename(), problem)
                                           : file.OpenToGoOn(path, problem);
                if (!opened) _exit(4);
                if (!recent) file.StartAfresh();
                file.KeyRead(13);
                crashAt = step;
                RewriteStep = CrashAt;
                file.MovePlayed();
                _exit(file.TakeProblem(problem) ? 5 : 0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const std::string at = (recent ? "a new recent game" : "the player's file") +
                                   std::string(", killed at step ") + std::to_string(step);
            if (step < 5) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << at;
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << at;
            }
            std::vector<std::string> games;
            for (const auto& entry : fs::directory_iterator(state / "games")) {
                const std::string name = entry.path().filename().string();
                if (name[0] != '.' && name != path.filename()) games.push_back(name);
            }
            if (recent) {
                // The game before stays as it was; the new one is there whole
                // once it has its name, or not at all.
                EXPECT_EQ(ReadWholeFile(path), old) << at;
                ASSERT_EQ(games.size(), step >= 3 ? 1u : 0u) << at;
                if (!games.empty()) {
                    EXPECT_EQ(ReadWholeFile(state / "games" / games[0]), fresh) << at;
                }
            } else {
                EXPECT_EQ(ReadWholeFile(path), step >= 3 ? fresh : old) << at;
                ASSERT_EQ(games.size(), 1u) << at;  // its game kept at the new game
                EXPECT_EQ(ReadWholeFile(state / "games" / games[0]), old) << at;
            }
        }
    }
}

// Another program writing the file (adding to it, cutting it, saving another
// file in its place) stops the recording, told once; what it wrote stays,
// by a key or a takeback alike.
TEST_F(GameFileTest, AFileChangedByAnotherProgramIsWrittenNoMore) {
    for (const char* change : {"appended", "cut", "replaced"}) {
        const fs::path path = folder / change;
        const std::string how = change;
        GameFile file;
        std::string problem;
        ASSERT_TRUE(file.OpenNew(path, problem)) << problem;
        const size_t start = file.Length();
        file.KeyRead(13);
        file.KeyRead(13);
        if (how == "appended") {
            std::ofstream(path, std::ios::app) << "# theirs\nup\n";
        } else if (how == "cut") {
            fs::resize_file(path, start + 3);
        } else {
            const std::string same = ReadWholeFile(path);  // as long, but another file
            std::ofstream(folder / "saved", std::ios::binary) << same;
            fs::rename(folder / "saved", path);
        }
        const std::string theirs = ReadWholeFile(path);
        file.KeyRead(13);
        ASSERT_TRUE(file.TakeProblem(problem)) << how;
        EXPECT_EQ(problem, "the game is no longer recorded: " + path.string() +
                               " was changed by another program, and is left as it is");
        file.CutTo(start);
        file.KeyRead(13);
        EXPECT_EQ(ReadWholeFile(path), theirs) << how;
        EXPECT_FALSE(file.TakeProblem(problem)) << problem;
    }
}

// A player's file that is a link: its game is rewritten where the link
// points, with the file's permissions, and the link stays a link.
TEST_F(GameFileTest, ALinkedFileIsRewrittenWhereItPoints) {
    fs::create_directory(folder / "state");
    const fs::path target = Write("saved.torvel", "# saved\nclick e2\nclick e4\n");
    chmod(target.c_str(), 0640);
    fs::create_symlink(target, folder / "link");
    GamesFolder games;
    std::string problem;
    ASSERT_TRUE(games.Open((folder / "state").string(), problem)) << problem;
    GameFile file;
    file.KeepGamesIn(&games);
    ASSERT_TRUE(file.OpenToGoOn(folder / "link", problem)) << problem;
    Replayed(file);
    file.StartAfresh();
    file.KeyRead(13);
    file.MovePlayed();
    file.KeyRead(13);
    EXPECT_FALSE(file.TakeProblem(problem)) << problem;
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(ReadWholeFile(target), std::string(GameFileHeader) + "enter\nenter\n");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::vector<std::string> told;
    const std::vector<RecentGame> kept = games.Games(false, told);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadWholeFile(folder / "state" / "games" / kept[0].Name),
              "# saved\nclick e2\nclick e4\n");
}
