// torvel: the game in a real window.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/common/session.h"
#include "app/desktop/command_line.h"
#include "app/desktop/desktop_speech.h"
#include "app/desktop/event_log_file.h"
#include "app/desktop/game_file.h"
#include "app/desktop/game_opening.h"
#include "app/desktop/recent_games.h"
#include "app/desktop/whole_file.h"
#include "app/desktop/window_front.h"
#include "backends/sdl/sdl_window.h"
#include "files/user_dirs.h"
#include "platform/backend.h"
#include "platform/printable_text.h"
#include "play/program.h"
#include "screen/layout.h"

namespace {

constexpr int BadUsage = 2;

// Printed ends a --help or --version run: 0, or 1 when the text could not be
// written (a full disk).
int Printed() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "torvel: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

// EventLog: with TORVEL_EVENT_LOG=FILE the game's events go to FILE as
// torvel-headless prints them, so that a test can follow the real window.
// -1 when it is not asked for; -2 when FILE cannot be written.
int OpenEventLog() {
    const char* path = std::getenv("TORVEL_EVENT_LOG");
    if (path == nullptr || path[0] == '\0') return -1;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        std::fprintf(stderr, "torvel: cannot write the event log %s: %s\n",
                     PrintableText(path, 200).c_str(), std::strerror(errno));
        return -2;
    }
    return fd;
}

// TitleFront: the notices in the window's title, and said aloud when the
// game is.
class TitleFront : public WindowFront {
  public:
    TitleFront(SdlWindow& window, DesktopSpeech& speech) : window_(window), speech_(speech) {}
    void ShowStanding(const char* text) override {
        window_.ShowNotice(text);
        if (text[0] != '\0' && standing_ != text) speech_.Speak(text, true);
        standing_ = text;
    }
    void FlashNotice(const char* text, int ms) override {
        window_.FlashNotice(text, ms);
        if (text[0] != '\0') speech_.Speak(text, true);
    }

  private:
    SdlWindow& window_;
    DesktopSpeech& speech_;
    std::string standing_;
};

// OpenGames opens the recent games' folder in the user's state folder, made
// when missing; false with `problem` set when it cannot be used.
bool OpenGames(GamesFolder& games, std::string& problem) {
    const std::string folder = StateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    return MakeStateFolder(folder, problem) && games.Open(folder, problem);
}

void TellAll(const std::vector<std::string>& told) {
    for (const std::string& line : told) std::fprintf(stderr, "torvel: %s\n", line.c_str());
}

// ListGames prints the recent games, the most recently played first, one
// line each: its number, when it was last played, its moves, how it stands.
int ListGames() {
    GamesFolder folder;
    std::string problem;
    if (!OpenGames(folder, problem)) {
        std::fprintf(stderr, "torvel: %s\n", problem.c_str());
        return 1;
    }
    std::vector<std::string> told;
    const std::vector<RecentGame> games = folder.Games(true, told);
    TellAll(told);
    if (games.empty()) std::printf("No game is kept yet.\n");
    for (size_t i = 0; i < games.size(); ++i) {
        const RecentGame& game = games[i];
        tm local{};
        localtime_r(&game.Played.tv_sec, &local);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        const std::string standing = game.Summary.Read
                                         ? std::to_string(game.Summary.Moves) +
                                               (game.Summary.Moves == 1 ? " move, " : " moves, ") +
                                               Standing(game.Summary)
                                         : game.Summary.Problem;
        std::printf("%2zu  %s  %s\n", i + 1, when, standing.c_str());
    }
    return Printed();
}

// Numbered: the Nth of the recent games; "" with `problem` set when there
// is none.
std::string Numbered(GamesFolder& folder, int number, std::string& problem) {
    std::vector<std::string> told;
    const std::vector<RecentGame> games = folder.Games(false, told);
    TellAll(told);
    if (games.empty()) {
        problem = "no game is kept";
    } else if (static_cast<size_t>(number) > games.size()) {
        problem = "there is no game " + std::to_string(number) + ": " +
                  std::to_string(games.size()) +
                  (games.size() == 1 ? " game is kept" : " games are kept") +
                  " (torvel --games lists them)";
    } else {
        return games[static_cast<size_t>(number) - 1].Name;
    }
    return {};
}

int ForgetGame(int number) {
    GamesFolder folder;
    std::string problem;
    std::string name;
    if (OpenGames(folder, problem)) name = Numbered(folder, number, problem);
    if (name.empty() || !folder.Forget(name, problem)) {
        std::fprintf(stderr, "torvel: %s\n", problem.c_str());
        return 1;
    }
    std::printf("Game %d (%s) is forgotten.\n", number, PrintableText(name, 100).c_str());
    return Printed();
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine command = ParseCommandLine(argc, argv);
    switch (command.Action) {
        case CommandAction::ShowHelp:
            std::fputs(TorvelUsage, stdout);
            return Printed();
        case CommandAction::ShowVersion:
            std::printf("torvel %s\n", TORVEL_VERSION);
            return Printed();
        case CommandAction::BadUsage:
            std::fprintf(stderr, "torvel: %s\n%s", command.Problem.c_str(), TorvelShortUsage);
            return BadUsage;
        case CommandAction::ListGames:
            return ListGames();
        case CommandAction::ForgetGame:
            return ForgetGame(command.ForgetNumber);
        case CommandAction::Play:
            break;
    }
    // The game's file is checked before the window opens: a file that cannot
    // be used is refused as it is, and nothing is played.
    static GameFile file;
    static GamesFolder folder;
    std::string problem;
    // Every game is kept among the recent games; where they cannot be, the
    // game is played unkept (but for a player's file) and the player told so.
    std::vector<std::string> told;
    const bool kept = OpenGames(folder, problem);
    const std::string unkept = kept ? "" : "the game is not kept: " + problem;
    if (kept) {
        file.KeepGamesIn(&folder);
        folder.TakeTold(told);
    }
    auto refused = [&](const std::string& why) {
        TellAll(told);
        std::fprintf(stderr, "torvel: %s\n", why.c_str());
        return BadUsage;
    };
    bool goOn = false;
    if (!command.RecordFile.empty()) {
        if (!file.OpenNew(command.RecordFile, problem)) return refused(problem);
    } else if (!command.ContinueFile.empty()) {
        if (!file.OpenToGoOn(command.ContinueFile, problem)) return refused(problem);
        goOn = true;
    } else if (!command.OpenFile.empty()) {
        // The file opened is left as it is: its game goes on as a new recent game.
        std::string recording;
        if (!OpenGameFile(command.OpenFile, recording, problem)) return refused(problem);
        if (!kept)
            return refused("cannot open " + PrintableText(command.OpenFile, 200) +
                           ": there is nowhere to keep its game");
        const std::string name = folder.NewName(std::time(nullptr));
        int fd = -1, error = 0;
        if (!WriteWholeFile(folder.Fd(), name, recording, 0600, false, fd, error)) {
            return refused("cannot keep the game of " + PrintableText(command.OpenFile, 200) +
                           " in " + PrintableText(folder.Path(), 200) + ": " +
                           std::strerror(error));
        }
        close(fd);
        if (!file.OpenRecent(name, problem)) return refused(problem);
        folder.KeepRecent(name);
        goOn = true;
    } else if (kept) {
        const std::vector<RecentGame> games = folder.Games(false, told);
        // The most recent game no other torvel is playing.
        std::string last;
        for (const RecentGame& game : games) {
            if (game.Summary.Read) {
                last = game.Name;
                break;
            }
        }
        if (command.ContinueNumber > 0) {
            const std::string name = Numbered(folder, command.ContinueNumber, problem);
            if (name.empty() || !file.OpenRecent(name, problem)) return refused(problem);
            goOn = true;
        } else if (command.ContinueKept && !games.empty()) {
            // The last game itself, even when another torvel plays it: refused then.
            if (!file.OpenRecent(games.front().Name, problem)) return refused(problem);
            goOn = true;
        } else {
            if (command.ContinueKept) told.push_back("no game was kept to go on with: a new game");
            if (last.empty() || !file.StartRecent(last, problem)) file.StartRecent("", problem);
        }
    } else if (command.ContinueKept || command.ContinueNumber > 0) {
        return refused(unkept);
    } else {
        told.push_back(unkept);
    }
    const int log = OpenEventLog();
    if (log == -2) return BadUsage;

    static SdlWindow window;
    window.StartInFullscreen(command.Fullscreen);
    window.ScaleByWholeMultiples(command.IntegerScale);
    window.SetMessageRow(MessageRowY);
    static DesktopSpeech speech;
    static TitleFront front(window, speech);
    static Session session(window, front);
    static Narrator narrator(speech);
    std::string speechProblem;
    if (command.Speak || ScreenReaderOn()) {
        if (speech.Start(front, speechProblem)) {
            session.Narrate(&narrator);
        } else {
            front.Tell(speechProblem);
        }
    }
    static EventLogFile logFile(log);
    if (log >= 0) session.LogEvents(&logFile);
    if (goOn) session.Replay(file.Replay());
    if (file.IsOpen() || file.Kept()) session.Keep(&file);
    for (const std::string& line : told) front.Tell(line);
    session.Use();
    RunProgram();
}
