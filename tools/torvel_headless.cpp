// torvel-headless: the game on the headless backend, driven by a key script
// (a recording of torvel --record is one),
// writing its event log to standard output and, on request, the final screen
// as a PNG.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/common/move_list.h"
#include "app/common/session.h"
#include "backends/headless/headless_backend.h"
#ifndef TORVEL_NO_PNG
#include "files/png_writer.h"
#endif
#include "platform/backend.h"
#include "play/program.h"
#include "script/key_script.h"

namespace {

constexpr int BadUsage = 2;

const char Usage[] =
    "usage: torvel-headless [--png FILE] [SCRIPT]\n"
    "       torvel-headless [--png FILE] --moves SCRIPT\n"
    "Plays Torvel with the keys of SCRIPT (a file; standard input when absent or -)\n"
    "and writes the event log to standard output.\n"
    "  --png FILE     write the final screen to FILE as a 640 x 480 PNG\n"
    "  --moves SCRIPT write the game's moves instead of the log, one numbered line\n"
    "                 per move pair as the panel writes them (1. E2-E4 E7-E6)\n"
    "  --help         show this text\n"
    "SCRIPT: whitespace-separated tokens: up down left right enter esc, a key code\n"
    "0..255, click SQUARE (click e4: a click on that square), or takeback (the last\n"
    "move and the computer's answer taken back); a line starting with # is a comment.\n";

struct Options {
    const char* Script = nullptr;  // nullptr: standard input
    const char* Png = nullptr;
    bool Moves = false;  // the moves, not the log
};

// ParseArguments: 0 to run, -1 when --help was shown, BadUsage otherwise.
int ParseArguments(int argc, char** argv, Options& options) {
    bool scriptGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--help") == 0) {
            std::fputs(Usage, stdout);
            return -1;
        }
        if (!optionsEnded && std::strcmp(arg, "--png") == 0) {
            if (i + 1 >= argc || options.Png != nullptr) {
                std::fputs(i + 1 >= argc ? "torvel-headless: --png needs a FILE\n"
                                         : "torvel-headless: --png given twice\n",
                           stderr);
                return BadUsage;
            }
            options.Png = argv[++i];
#ifdef TORVEL_NO_PNG
            std::fputs("torvel-headless: --png is not available in this build (no PNG library)\n",
                       stderr);
            return BadUsage;
#endif
        } else if (!optionsEnded && std::strcmp(arg, "--moves") == 0) {
            if (i + 1 >= argc || options.Moves || scriptGiven) {
                std::fputs(i + 1 >= argc   ? "torvel-headless: --moves needs a SCRIPT\n"
                           : options.Moves ? "torvel-headless: --moves given twice\n"
                                           : "torvel-headless: more than one SCRIPT given\n",
                           stderr);
                return BadUsage;
            }
            options.Moves = true;
            scriptGiven = true;
            ++i;
            if (std::strcmp(argv[i], "-") != 0) options.Script = argv[i];
        } else if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "torvel-headless: unknown option %s\n", arg);
            return BadUsage;
        } else if (scriptGiven) {
            std::fputs("torvel-headless: more than one SCRIPT given\n", stderr);
            return BadUsage;
        } else {
            scriptGiven = true;
            if (std::strcmp(arg, "-") != 0) options.Script = arg;
        }
    }
    return 0;
}

// ReadScript reads the whole script; false with a message on failure.
bool ReadScript(const char* path, std::string& text) {
    FILE* file = path == nullptr ? stdin : std::fopen(path, "rb");
    const char* name = path == nullptr ? "standard input" : path;
    if (file == nullptr) {
        std::fprintf(stderr, "torvel-headless: cannot read %s: %s\n", name, std::strerror(errno));
        return false;
    }
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    bool failed = std::ferror(file) != 0;
    int readErrno = errno;
    if (file != stdin) std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "torvel-headless: cannot read %s: %s\n", name,
                     std::strerror(readErrno));
        return false;
    }
    return true;
}

// CheckPngTarget finds out before the game runs whether the PNG can be
// written there: the folder takes a new file and the path is no folder.
bool CheckPngTarget(const char* path) {
    struct stat info;
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "torvel-headless: cannot write %s: it is a folder\n", path);
        return false;
    }
    std::string probe = std::string(path) + ".probe-" + std::to_string(getpid());
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "torvel-headless: cannot write %s: %s\n", path, std::strerror(errno));
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

// Each event is one line of standard output.
class StdoutSink : public EventSink {
  public:
    void Event(const char* line) override {
        std::fputs(line, stdout);
        std::fputc('\n', stdout);
    }
};

// The runner has no notices to show and no store to tell of.
class SilentFront : public SessionFront {
  public:
    void ShowNotice(const char*) override {}
    void FlashNotice(const char*, int) override {}
    void Tell(const std::string&) override {}
};

// DrawnTexts keeps every text the game draws, for its list of moves.
class DrawnTexts : public GameObserver {
  public:
    void TextDrawn(int x, int y, int colour, int, const char* text) override {
        Texts.push_back({x, y, colour, text});
    }
    std::vector<DrawnText> Texts;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int parsed = ParseArguments(argc, argv, options);
    if (parsed == -1) return std::fflush(stdout) == 0 ? 0 : BadUsage;
    if (parsed != 0) {
        std::fputs(Usage, stderr);
        return BadUsage;
    }

    std::string script;
    if (!ReadScript(options.Script, script)) return BadUsage;
    std::vector<PlayerInput> inputs;
    KeyScriptError error;
    if (!ParseKeyScript(script, inputs, error)) {
        std::fprintf(stderr, "torvel-headless: %s %s\n",
                     options.Script != nullptr ? options.Script : "standard input",
                     error.Message().c_str());
        return BadUsage;
    }
    if (options.Png != nullptr && !CheckPngTarget(options.Png)) return BadUsage;

    static char logBuffer[1 << 16];
    std::setvbuf(stdout, logBuffer, _IOFBF, sizeof logBuffer);
    // The runner plays on the window's session, so that a takeback is the
    // window's own; the session passes everything else on unchanged.
    StdoutSink sink;
    static HeadlessBackend machine;
    static SilentFront front;
    static Session session(machine, front);
    static DrawnTexts drawn;
    if (options.Moves) {
        session.Watch(&drawn);
    } else {
        session.LogEvents(&sink);
    }
    machine.TellEndTo(&session.Log());
    machine.SetInputs(std::move(inputs));
    session.Use();
    int status = 0;
    try {
        RunProgram();
    } catch (const ProgramEnded& ended) {
        status = ended.Code;
    } catch (const KeysRanOut&) {
        status = 0;
    }
    if (options.Moves) {
        for (const std::string& line : MoveList(drawn.Texts)) std::printf("%s\n", line.c_str());
    }
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "torvel-headless: cannot write the event log: %s\n",
                     std::strerror(errno));
        return BadUsage;
    }
#ifndef TORVEL_NO_PNG
    if (options.Png != nullptr) {
        std::string pngError;
        if (!WriteScreenPng(options.Png, pngError)) {
            std::fprintf(stderr, "torvel-headless: %s\n", pngError.c_str());
            return BadUsage;
        }
    }
#endif
    return status;
}
