// torvel: the game in a real window.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/common/session.h"
#include "app/desktop/command_line.h"
#include "app/desktop/desktop_speech.h"
#include "app/desktop/event_log_file.h"
#include "app/desktop/game_file.h"
#include "app/desktop/window_front.h"
#include "backends/sdl/sdl_window.h"
#include "files/user_dirs.h"
#include "platform/backend.h"
#include "platform/printable_text.h"
#include "play/program.h"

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

// KeptGamePath: the file where the window keeps its game between runs, its
// folder made; empty with `problem` set when the folder cannot be used.
std::string KeptGamePath(std::string& problem) {
    const std::string folder = StateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (!MakeStateFolder(folder, problem)) return {};
    return folder + "/game";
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
        case CommandAction::Play:
            break;
    }
    // The game's file is checked before the window opens: a file that cannot
    // be used is refused as it is, and nothing is played.
    static GameFile file;
    std::string problem;
    if (!command.RecordFile.empty() && !file.OpenNew(command.RecordFile, problem)) {
        std::fprintf(stderr, "torvel: %s\n", problem.c_str());
        return BadUsage;
    }
    if (!command.ContinueFile.empty() && !file.OpenToGoOn(command.ContinueFile, problem)) {
        std::fprintf(stderr, "torvel: %s\n", problem.c_str());
        return BadUsage;
    }
    // Without --record the game is kept in the user's state folder; where
    // that cannot be, the game is played unkept and the player told so.
    std::string unkept;
    bool goOn = !command.ContinueFile.empty();
    if (command.RecordFile.empty() && command.ContinueFile.empty()) {
        const std::string path = KeptGamePath(problem);
        if (path.empty()) {
            unkept = "the game is not kept: " + problem;
        } else if (command.ContinueKept && access(path.c_str(), F_OK) == 0) {
            if (!file.OpenToGoOn(path, problem)) {
                std::fprintf(stderr, "torvel: %s\n", problem.c_str());
                return BadUsage;
            }
            file.KeepUntilMove();
            goOn = true;
        } else if (!file.OpenKept(path, problem)) {
            unkept = "the game is not kept: " + problem;
        }
    }
    const int log = OpenEventLog();
    if (log == -2) return BadUsage;

    static SdlWindow window;
    window.StartInFullscreen(command.Fullscreen);
    window.ScaleByWholeMultiples(command.IntegerScale);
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
    if (file.IsOpen()) session.Keep(&file);
    if (!unkept.empty()) front.Tell(unkept);
    session.Use();
    RunProgram();
}
