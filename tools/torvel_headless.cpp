// torvel-headless: the game on the headless backend, driven by a key script
// (a recording of torvel --record is one),
// writing its event log to standard output and, on request, the final screen
// as a PNG.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.h"
#ifndef TORVEL_NO_PNG
#include "files/output_target.h"
#include "files/png_writer.h"
#endif
#include "platform/backend.h"
#include "play/program.h"
#include "script/key_script.h"

namespace {

constexpr int BadUsage = 2;

const char Usage[] =
    "usage: torvel-headless [--png FILE] [SCRIPT]\n"
    "       torvel-headless --help | --version\n"
    "Plays Torvel with the keys of SCRIPT (a file; standard input when absent or -)\n"
    "and writes the event log to standard output.\n"
    "  --png FILE  write the final screen to FILE as a 640 x 480 PNG\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "SCRIPT: whitespace-separated tokens: up down left right enter esc, a key code\n"
    "0..255, or click SQUARE (click e4: a click on that square); a line starting\n"
    "with # is a comment.\n";

struct Options {
    const char* Script = nullptr;  // nullptr: standard input
    const char* Png = nullptr;
};

// A bad command line prints its problem, then this.
const char ShortUsage[] =
    "usage: torvel-headless [--png FILE] [SCRIPT]\n"
    "       torvel-headless --help | --version\n"
    "Try 'torvel-headless --help' for more.\n";

// ParseArguments: 0 to run, -1 when --help or --version was shown, BadUsage
// otherwise.
int ParseArguments(int argc, char** argv, Options& options) {
    bool scriptGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--help") == 0) {
            std::fputs(Usage, stdout);
            return -1;
        }
        if (!optionsEnded && std::strcmp(arg, "--version") == 0) {
            std::printf("torvel-headless %s\n", TORVEL_VERSION);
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

#ifndef TORVEL_NO_PNG
// CheckPngTarget finds out before the game runs whether the PNG can be
// written there: what is at the path may be replaced, and the folder takes
// a new file.
bool CheckPngTarget(const char* path) {
    std::string problem;
    if (!CheckOutputTarget(path, problem)) {
        std::fprintf(stderr, "torvel-headless: %s\n", problem.c_str());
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
#endif

// Each event is one line of standard output.
class StdoutSink : public EventSink {
  public:
    void Event(const char* line) override {
        std::fputs(line, stdout);
        std::fputc('\n', stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int parsed = ParseArguments(argc, argv, options);
    if (parsed == -1) return std::fflush(stdout) == 0 ? 0 : BadUsage;
    if (parsed != 0) {
        std::fputs(ShortUsage, stderr);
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
#ifndef TORVEL_NO_PNG
    if (options.Png != nullptr && !CheckPngTarget(options.Png)) return BadUsage;
#endif

    static char logBuffer[1 << 16];
    std::setvbuf(stdout, logBuffer, _IOFBF, sizeof logBuffer);
    StdoutSink sink;
    static HeadlessGame game(&sink);
    game.Machine.SetInputs(std::move(inputs));
    game.Use();
    int status = 0;
    try {
        RunProgram();
    } catch (const ProgramEnded& ended) {
        status = ended.Code;
    } catch (const KeysRanOut&) {
        status = 0;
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
