#include "app/common/session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/event_log_file.h"
#include "app/desktop/game_file.h"
#include "app/desktop/recent_games.h"
#include "app/desktop/window_front.h"
#include "backends/headless/headless_backend.h"
#include "platform/graphics.h"
#include "play/program.h"
#include "state/position.h"
#include "support/child_process.h"
#include "support/played_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Screen = std::vector<uint8_t>;

class Sink : public EventSink {
  public:
    void Event(const char* line) override { All.emplace_back(line); }
    Lines All;
};

// Window: the headless backend standing for the window, which notes what
// the session asks of it: each screen shown, tone and wait, each input read
// (as the event log writes them), and the notices in its title.
class Window : public HeadlessBackend, public WindowFront {
  public:
    void Present() override {
        Events.All.push_back("present");
        const auto& p = Graphics().Pixels;
        LastShown.assign(&p[0][0], &p[0][0] + sizeof p);
    }
    PlayerInput NextInput() override {
        if (!RecordedFile.empty()) {
            FileAtEachRead.push_back(ReadWholeFile(RecordedFile));
            LogAtEachRead.push_back(ReadWholeFile(EventLogFile));
        }
        const PlayerInput input = HeadlessBackend::NextInput();
        Events.All.push_back(input.What == PlayerInput::Kind::Click
                                 ? "click " + std::to_string(input.X) + " " +
                                       std::to_string(input.Y)
                                 : "input");
        return input;
    }
    void StartTone(int hz) override { Events.All.push_back("sound " + std::to_string(hz)); }
    void Wait(int ms) override { Events.All.push_back("delay " + std::to_string(ms)); }
    void ShowStanding(const char* text) override {
        Notices.push_back(std::string("show ") + text);
        Events.All.push_back("notice");
    }
    void FlashNotice(const char* text, int ms) override {
        Notices.push_back("flash " + std::to_string(ms) + " " + text);
    }
    Sink Events;
    Lines Notices;
    std::vector<uint8_t> LastShown;
    // Read at each input asked for, when set: the recording and the event log.
    std::string RecordedFile, EventLogFile;
    std::vector<std::string> FileAtEachRead, LogAtEachRead;
};

const auto Script = ScriptInputs;

Screen ScreenNow() {
    const auto& p = Graphics().Pixels;
    return Screen(&p[0][0], &p[0][0] + sizeof p);
}

void PlayOn(Session& session) {
    session.Use();
    PlayFromStartUp();
}

// The game of these inputs on the plain headless backend: its log and screen.
Lines Reference(const std::vector<PlayerInput>& inputs, Screen& screen) {
    const Lines log = RunnerLog(inputs);
    screen = ScreenNow();
    return log;
}

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = MakeTempFolder("torvel-session");
        ASSERT_FALSE(folder.empty());
        logPath = folder / "events";
        logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(logFd, 0);
        path = folder / "game";
        std::string problem;
        ASSERT_TRUE(games.Open(folder.string(), problem)) << problem;
        file.KeepGamesIn(&games);
        ASSERT_TRUE(file.OpenNew(path, problem)) << problem;
    }
    void TearDown() override {
        close(logFd);
        RemoveTempFolder(folder);
    }
    Lines EventLog() const {
        std::istringstream text(ReadWholeFile(logPath));
        Lines lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    fs::path folder, logPath;
    int logFd = -1;
    fs::path path;      // the recording, open in `file`
    GamesFolder games;  // where its game goes at a new game
    GameFile file;
};

// A replayed game is played at once: no tone, wait or screen reaches the
// window until the game asks for the player's first key; then the window
// shows the position and the player goes on. The event log and the screen are
// those of the whole game played plainly.
TEST_F(SessionTest, AReplayIsPlayedAtOnceThenThePlayerGoesOn) {
    const auto replayed = Script("click e2 click e4 right enter 72 enter");
    const auto live = Script("click d2 click d4 up");
    Window window;
    window.SetInputs(live);
    Session session(window, window);
    EventLogFile log(logFd);
    session.LogEvents(&log);
    session.Replay(replayed);
    PlayOn(session);

    Screen expected;
    Lines whole = Reference(Joined(replayed, live), expected);
    EXPECT_TRUE(ScreenNow() == expected) << "the screen differs from the whole game's";
    whole.pop_back();  // the runner's eof
    EXPECT_EQ(EventLog(), whole);

    const Lines& seen = window.Events.All;
    const auto firstLive = std::find(seen.begin(), seen.end(), "click 170 390");
    ASSERT_NE(firstLive, seen.end());
    for (auto it = seen.begin(); it != firstLive; ++it) {
        EXPECT_EQ(*it, "present") << "during the replay";
    }
    EXPECT_EQ(std::count(seen.begin(), firstLive, "present"), 1) << "shown once, when it is done";
    EXPECT_NE(std::find(firstLive, seen.end(), "sound 500"), seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "sound 600"), 0)
        << "the start-up tone is skipped";
}

// A game gone on with from its file is replayed as the file is read again,
// an input at a time, to the game played plainly; a file changed in place
// since it was checked cuts the replay short, and the session tells that
// the game is no longer recorded once the replay is over, before the
// player's first key.
TEST_F(SessionTest, AGameGoneOnWithIsReplayedFromItsFile) {
    const std::string kept = "# kept\nclick e2 click e4\nright enter\n72 enter\n";
    const auto live = Script("click d2 click d4 up");
    for (bool changed : {false, true}) {
        const fs::path game = folder / (changed ? "changed" : "kept");
        { std::ofstream(game, std::ios::binary) << kept; }
        GameFile goneOn;
        std::string problem;
        ASSERT_TRUE(goneOn.OpenToGoOn(game, problem)) << problem;
        if (changed) {
            std::fstream in(game, std::ios::in | std::ios::out | std::ios::binary);
            in.seekp(static_cast<std::streamoff>(kept.find("right")));
            in << "rigth";
        }
        Window window;
        window.SetInputs(live);
        Session session(window, window);
        session.Keep(&goneOn);
        session.Replay(goneOn.Replay());
        PlayOn(session);

        Screen expected;
        const auto replayed = Script(changed ? "click e2 click e4" : kept);
        Reference(Joined(replayed, live), expected);
        EXPECT_TRUE(ScreenNow() == expected) << (changed ? "changed" : "kept");
        const Lines told =
            changed ? Lines{"show the game is no longer recorded: " + game.string() +
                            " changed while it was replayed (line 3: bad token \"rigth\" "
                            "(expected up, down, left, right, enter, esc, click SQUARE or a key "
                            "code 0..255))"}
                    : Lines{};
        EXPECT_EQ(window.Notices, told);
        const Lines& seen = window.Events.All;
        if (changed) {
            ASSERT_GE(seen.size(), 3u);
            EXPECT_EQ(Lines(seen.begin(), seen.begin() + 3),
                      (Lines{"notice", "present", "click 170 390"}))
                << "told as the replay ends, before the player's first input";
            EXPECT_EQ(ReadWholeFile(game), "# kept\nclick e2 click e4\nrigth enter\n72 enter\n");
        }
    }
}

// Every key the player's game reads goes to the file, a click as the keys it
// stood for, each before the next input is asked for; replaying the file
// gives the same game.
TEST_F(SessionTest, TheRecordingHoldsEachKeyBeforeTheNextIsRead) {
    const auto played = Script("click e2 click e4 up enter click a2 click a4 72 104 click b1 esc");
    Window window;
    window.SetInputs(played);
    window.RecordedFile = path;
    window.EventLogFile = logPath;
    Session session(window, window);
    session.Keep(&file);
    EventLogFile log(logFd);
    session.LogEvents(&log);
    PlayOn(session);
    const Screen shown = window.LastShown;  // when Esc was pressed

    const std::string recorded = ReadWholeFile(path);
    EXPECT_EQ(recorded.find("click"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("esc"), std::string::npos) << recorded;
    Screen replayed;
    const Lines replay = Reference(Script(recorded), replayed);
    EXPECT_TRUE(shown == replayed) << "the recording replays to another screen:\n" << recorded;
    ASSERT_GE(replay.size(), 1u);
    EXPECT_EQ(replay.back(), "eof");

    // At each input asked for, the file holds every key the game has read
    // (the event log's key lines), an arrow's 0 once its second code is read.
    ASSERT_EQ(window.FileAtEachRead.size(), window.LogAtEachRead.size());
    for (size_t i = 0; i < window.FileAtEachRead.size(); ++i) {
        std::vector<PlayerInput> inFile;
        KeyScriptError error;
        ASSERT_TRUE(ParseKeyScript(window.FileAtEachRead[i], inFile, error));
        std::vector<PlayerInput> read;
        std::istringstream log(window.LogAtEachRead[i]);
        for (std::string line; std::getline(log, line);) {
            if (line.rfind("key ", 0) == 0)
                read.push_back(PlayerInput::Key(std::stoi(line.substr(4))));
        }
        if (!read.empty() && read.back() == PlayerInput::Key(0)) read.pop_back();
        EXPECT_EQ(inFile, read) << "at input " << i << ", the file holds:\n"
                                << window.FileAtEachRead[i];
    }
    EXPECT_GE(window.FileAtEachRead.size(), 9u);
}

// F2 starts the file afresh (at the new game's first move), says how to go
// back to the game before, and takes the notices away; a refusal is
// flashed until the next move and a taken king shown, but not while a game
// is replayed.
TEST_F(SessionTest, NoticesAndANewGame) {
    // e2-e4, Ke2, Ke3: Black's queen takes the king on e3.
    const auto kingLost = Script("click e2 click e4 click e1 click e2 click e2 click e3");
    auto played = Joined(Script("click g1 click g4"), kingLost);  // Illegal Move first
    played.push_back(PlayerInput::NewGame());
    played = Joined(played, Script("right right right right enter up up enter"));  // e2-e4
    Window window;
    window.SetInputs(played);
    Session session(window, window);
    session.Keep(&file);
    session.Replay(Script("click b1 click b1"));  // Cant Take your Own, replayed: not flashed
    PlayOn(session);

    EXPECT_EQ(window.Notices,
              (Lines{"flash 3000 Illegal Move", "flash 0 ",  // ended by the move e2-e4
                     "show your king has been taken (F2: new game)", "show ", "flash 0 ",
                     // the game before F2 can be gone back to, until the new one's first move
                     std::string("flash 15000 ") + GameBeforeNotice, "flash 0 "}));
    EXPECT_EQ(ReadWholeFile(path),
              std::string(GameFileHeader) + "right\nright\nright\nright\nenter\nup\nup\nenter\n");
    std::vector<std::string> told;
    EXPECT_EQ(games.Games(false, told).size(), 1u) << "the game before F2, kept";
}

// FailingStore: a store that stops keeping the game at the third text added.
class FailingStore : public GameStore {
  public:
    bool TakeProblem(std::string& problem) override {
        if (problem_.empty()) return false;
        problem = problem_;
        problem_.clear();
        return true;
    }
    int Added = 0;
    size_t Length() const override { return 0; }

  private:
    void Add(const std::string&) override {
        if (++Added == 3) problem_ = "cannot write game: the disk is gone";
    }
    void Restart() override {}
    void Cut(size_t) override {}
    void Replace(const std::string&) override {}
    std::string problem_;
};

// A store that fails is told once, when it fails, on standard error; in the
// title it stays, before the game's own notices, a new game's too, since
// nothing is kept after it. The game goes on.
TEST_F(SessionTest, AStoreThatFailsIsToldOnceAndStaysInTheTitle) {
    FailingStore store;
    Window window;
    // e2-e4, Ke2, Ke3: Black's queen takes the king on e3.
    auto played = Script("up up up click e2 click e4 click e1 click e2 click e2 click e3");
    played.push_back(PlayerInput::NewGame());
    played = Joined(played, Script("up"));
    window.SetInputs(played);
    Session session(window, window);
    session.Keep(&store);
    ::testing::internal::CaptureStderr();
    PlayOn(session);
    const std::string told = "cannot write game: the disk is gone";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "torvel: " + told + "\n");
    EXPECT_EQ(window.Notices,
              (Lines{"show " + told, "show " + told + "; your king has been taken (F2: new game)",
                     "show " + told, "flash 0 "}));
    EXPECT_GT(store.Added, 3);
}

}  // namespace
