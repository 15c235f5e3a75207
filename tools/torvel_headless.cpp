// torvel-headless: the game on the headless backend, driven by a key script
// (a recording of torvel --record is one),
// writing its event log to standard output and, on request, the final screen
// as a PNG.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/common/game_pgn.h"
#include "app/common/move_notation.h"
#include "app/common/session.h"
#include "app/common/turn_reasoning.h"
#include "backends/headless/headless_backend.h"
#ifndef TORVEL_NO_PNG
#include "files/gif_writer.h"
#include "files/output_target.h"
#include "files/png_writer.h"
#include "files/screen_frames.h"
#endif
#include "platform/backend.h"
#include "play/program.h"
#include "screen/layout.h"
#include "script/game_link.h"
#include "script/key_script.h"
#include "script/script_file.h"
#include "state/position.h"
#include "xboard/cecp_engine.h"
#include "xboard/perft.h"
#include "xboard/position_fen.h"

namespace {

constexpr int BadUsage = 2;

const char Usage[] =
    "usage: torvel-headless [--png FILE] [--gif FILE [--scale N]] [SCRIPT]\n"
    "       torvel-headless [--png FILE] [--gif FILE [--scale N]] --moves|--pgn|--fen SCRIPT\n"
    "       torvel-headless [--png FILE] --explain SCRIPT\n"
    "       torvel-headless --link URL [SCRIPT]\n"
    "       torvel-headless --xboard\n"
    "       torvel-headless --perft DEPTH [FEN]\n"
    "       torvel-headless --help | --version\n"
    "Plays Torvel with the keys of SCRIPT (a file; standard input when absent or -)\n"
    "and writes the event log to standard output.\n"
    "  --png FILE     write the final screen to FILE as a 640 x 480 PNG\n"
    "  --gif FILE     write the game to FILE as an animated GIF: the screen at\n"
    "                 start-up, after each move and the computer's answer, and at\n"
    "                 the end, looping\n"
    "  --scale N      the GIF N times as large (1..8, whole pixels; default 1)\n"
    "  --link URL     write the link to the page at URL that opens this game (its\n"
    "                 moves after #) instead of the log\n"
    "  --moves SCRIPT write the game's moves instead of the log, one numbered line\n"
    "                 per move pair in standard algebraic notation (1. e4 e6)\n"
    "  --pgn SCRIPT   write the game as PGN instead of the log\n"
    "  --fen SCRIPT   write the final position as FEN instead of the log\n"
    "  --explain SCRIPT  write the computer's reasoning instead of the log: a line\n"
    "                 of JSON per computer turn, every Black move it weighed with\n"
    "                 its value, White's reply and Black's follow-up behind it\n"
    "  --xboard       be an engine for xboard (CECP v2) on standard input and\n"
    "                 output, playing Black with the computer's search\n"
    "  --perft DEPTH [FEN]  count the positions DEPTH moves ahead (0..8) of FEN\n"
    "                 (the start when absent; castling and en passant -) by the\n"
    "                 game's rules, move by move\n"
    "  --help         show this text and exit\n"
    "  --version      show the version and exit\n"
    "SCRIPT: whitespace-separated tokens: up down left right enter esc, a key code\n"
    "0..255, click SQUARE (click e4: a click on that square), or takeback (the last\n"
    "move and the computer's answer taken back); a line starting with # is a comment.\n"
    "A SCRIPT file that is a PGN game (torvel-headless --pgn writes one) is played\n"
    "by its White moves, once each of its moves is found to be the game's.\n";

// What the runner writes: the event log, or the game's record as a list of
// moves, as PGN or as the FEN of its last position, or the computer's
// reasoning.
enum class Output { Log, Moves, Pgn, Fen, Explain };

struct Options {
    const char* Script = nullptr;  // nullptr: standard input
    const char* Png = nullptr;
    const char* Gif = nullptr;
    int Scale = 0;               // 0: not given
    const char* Link = nullptr;  // the page's address: the link, not the log
    Output Writes = Output::Log;
    bool Xboard = false;  // the engine, not the game
    int PerftDepth = -1;  // perft, not the game, when 0 or more
    const char* PerftFen = nullptr;
};

// The deepest perft asked for: depth 8 from the start is already many hours.
constexpr int DeepestPerft = 8;

// RecordOption: the output an option that replaces the log asks for, Log
// for none.
Output RecordOption(const char* arg) {
    if (std::strcmp(arg, "--moves") == 0) return Output::Moves;
    if (std::strcmp(arg, "--pgn") == 0) return Output::Pgn;
    if (std::strcmp(arg, "--fen") == 0) return Output::Fen;
    if (std::strcmp(arg, "--explain") == 0) return Output::Explain;
    return Output::Log;
}

// A bad command line prints its problem, then this.
const char ShortUsage[] =
    "usage: torvel-headless [--png FILE] [--gif FILE [--scale N]] [SCRIPT]\n"
    "       torvel-headless --xboard | --perft DEPTH [FEN]\n"
    "       torvel-headless --help | --version\n"
    "Try 'torvel-headless --help' for more.\n";

// PageAddress: whether `url` may stand before a game's fragment: an http or
// https address whose characters need no quoting where a link is pasted.
bool PageAddress(const char* url) {
    if (std::strncmp(url, "https://", 8) != 0 && std::strncmp(url, "http://", 7) != 0) return false;
    for (const char* c = url; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte <= ' ' || byte >= 127 || std::strchr("\"'<>\\^`{|}", byte) != nullptr)
            return false;
    }
    return url[std::strcspn(url, "/") + 2] != '\0';  // a host after "//"
}

// TakeValue takes the value after option argv[i] into `value`: false, with
// the problem said, when there is none or the option was given before.
bool TakeValue(int argc, char** argv, int& i, const char*& value, const char* what) {
    if (i + 1 >= argc || value != nullptr) {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "torvel-headless: %s needs %s\n", argv[i], what);
        } else {
            std::fprintf(stderr, "torvel-headless: %s given twice\n", argv[i]);
        }
        return false;
    }
    value = argv[++i];
    return true;
}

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
            if (!TakeValue(argc, argv, i, options.Png, "a FILE")) return BadUsage;
#ifdef TORVEL_NO_PNG
            std::fputs("torvel-headless: --png is not available in this build (no PNG library)\n",
                       stderr);
            return BadUsage;
#endif
        } else if (!optionsEnded && std::strcmp(arg, "--gif") == 0) {
            if (!TakeValue(argc, argv, i, options.Gif, "a FILE")) return BadUsage;
#ifdef TORVEL_NO_PNG
            std::fputs("torvel-headless: --gif is not available in this build (no GIF library)\n",
                       stderr);
            return BadUsage;
#endif
        } else if (!optionsEnded && std::strcmp(arg, "--scale") == 0) {
            const char* value = i + 1 < argc ? argv[i + 1] : "";
            if (options.Scale != 0 || value[0] < '1' || value[0] > '8' || value[1] != '\0') {
                std::fprintf(
                    stderr,
                    options.Scale != 0
                        ? "torvel-headless: --scale given twice\n"
                        : "torvel-headless: --scale needs a whole number 1..8, not \"%s\"\n",
                    value);
                return BadUsage;
            }
            options.Scale = value[0] - '0';
            ++i;
        } else if (!optionsEnded && std::strcmp(arg, "--link") == 0) {
            if (!TakeValue(argc, argv, i, options.Link, "a URL")) return BadUsage;
            if (!PageAddress(options.Link)) {
                std::fprintf(stderr,
                             "torvel-headless: --link needs the page's address, http:// or "
                             "https://, without blanks or quotes, not \"%s\"\n",
                             options.Link);
                return BadUsage;
            }
        } else if (!optionsEnded && RecordOption(arg) != Output::Log) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "torvel-headless: %s needs a SCRIPT\n", arg);
                return BadUsage;
            }
            if (options.Writes != Output::Log) {
                std::fputs(
                    "torvel-headless: --moves, --pgn, --fen and --explain are one at a time\n",
                    stderr);
                return BadUsage;
            }
            if (scriptGiven) {
                std::fputs("torvel-headless: more than one SCRIPT given\n", stderr);
                return BadUsage;
            }
            options.Writes = RecordOption(arg);
            scriptGiven = true;
            ++i;
            if (std::strcmp(argv[i], "-") != 0) options.Script = argv[i];
        } else if (!optionsEnded && std::strcmp(arg, "--xboard") == 0) {
            options.Xboard = true;
        } else if (!optionsEnded && std::strcmp(arg, "--perft") == 0) {
            char* end = nullptr;
            const long depth = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
            if (i + 1 >= argc || end == argv[i + 1] || *end != '\0' || depth < 0 ||
                depth > DeepestPerft || options.PerftDepth >= 0) {
                std::fprintf(stderr,
                             options.PerftDepth >= 0 ? "torvel-headless: --perft given twice\n"
                                                     : "torvel-headless: --perft needs a DEPTH "
                                                       "of 0 to %d\n",
                             DeepestPerft);
                return BadUsage;
            }
            options.PerftDepth = static_cast<int>(depth);
            ++i;
            if (i + 1 < argc && argv[i + 1][0] != '-') options.PerftFen = argv[++i];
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
    if (options.Link != nullptr && options.Writes != Output::Log) {
        std::fputs(
            "torvel-headless: --link and --moves, --pgn, --fen or --explain each replace the "
            "log: give one\n",
            stderr);
        return BadUsage;
    }
    const bool scriptMode = options.Writes != Output::Log || options.Link != nullptr;
    const int modes =
        (options.Xboard ? 1 : 0) + (options.PerftDepth >= 0 ? 1 : 0) + (scriptMode ? 1 : 0);
    if ((options.Xboard || options.PerftDepth >= 0) &&
        (modes > 1 || scriptGiven || options.Png != nullptr || options.Gif != nullptr)) {
        std::fputs("torvel-headless: --xboard and --perft take no SCRIPT, --png or other mode\n",
                   stderr);
        return BadUsage;
    }
    if (options.Scale != 0 && options.Gif == nullptr) {
        std::fputs("torvel-headless: --scale is for --gif\n", stderr);
        return BadUsage;
    }
    return 0;
}

// RunPerft prints the positions after each first move and their sum.
int RunPerft(const Options& options) {
    FenPosition position;
    std::string problem;
    const char* fen = options.PerftFen != nullptr ? options.PerftFen : StartFen;
    if (!ReadFen(fen, position, problem)) {
        std::fprintf(stderr, "torvel-headless: --perft: not a position of these rules: %s\n",
                     problem.c_str());
        return BadUsage;
    }
    GamePieces = position.Pieces;
    uint64_t total = 1;
    if (options.PerftDepth > 0) {
        total = 0;
        for (const PerftBranch& branch : PerftDivide(position.SideToMove, options.PerftDepth)) {
            std::printf("%s: %llu\n", branch.Move.c_str(),
                        static_cast<unsigned long long>(branch.Nodes));
            total += branch.Nodes;
        }
        std::printf("\n");
    }
    std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(total));
    return std::fflush(stdout) == 0 ? 0 : BadUsage;
}

// RunXboard is the engine: a line of the GUI's at a time, each answer
// written at once. A line longer than any command is answered as an error
// and read to its end.
int RunXboard() {
    std::signal(SIGINT, SIG_IGN);  // the GUI's interrupts are for engines that think on its time
    CecpEngine engine([](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    constexpr size_t LongestLine = 4096;
    std::string line;
    bool tooLong = false;
    for (int c; (c = std::getchar()) != EOF;) {
        if (c != '\n') {
            if (line.size() < LongestLine) {
                line += static_cast<char>(c);
            } else {
                tooLong = true;
            }
            continue;
        }
        if (tooLong) {
            engine.HearTooLong(line);
        } else if (!engine.Hear(line)) {
            return 0;
        }
        line.clear();
        tooLong = false;
    }
    if (!line.empty() && !tooLong) engine.Hear(line);
    return 0;
}

// The script is read twice: once whole, to check it before the game starts
// (a bad token anywhere and nothing runs), then again as the game reads its
// keys, so that only a buffer's worth of it is ever in memory, however long
// it is. A regular file, named or as standard input, is read again where it
// is, up to the length checked; anything else (a pipe, a terminal) is kept,
// as the check reads it, in a temporary file of the runner's own that has
// no name (in TMPDIR, else /tmp), gone when the runner ends.

// SpooledBytes: the bytes of a pipe, each piece also written to the spool.
class SpooledBytes : public ScriptBytes {
  public:
    SpooledBytes(int fd, int spool, const char* name) : fd_(fd), spool_(spool), name_(name) {}
    bool Piece(std::string_view& piece, std::string& problem) override {
        ssize_t got;
        do {
            got = read(fd_, buffer_, sizeof buffer_);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            problem = std::string("cannot read ") + name_ + ": " + std::strerror(errno);
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = write(spool_, buffer_ + done, static_cast<size_t>(got - done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) {
                problem =
                    std::string("cannot keep ") + name_ +
                    " in a temporary file to play it: " + std::strerror(wrote < 0 ? errno : ENOSPC);
                return false;
            }
            done += wrote;
        }
        kept_ += got;
        piece = std::string_view(buffer_, static_cast<size_t>(got));
        return true;
    }
    off_t Kept() const { return kept_; }

  private:
    int fd_, spool_;
    const char* name_;
    off_t kept_ = 0;
    char buffer_[1 << 16];
};

// OpenSpool opens a temporary file that no other program can find.
int OpenSpool(std::string& problem) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
#ifdef O_TMPFILE
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string path = folder + "/torvel-headless-XXXXXX";
    const int named = mkostemp(path.data(), O_CLOEXEC);
    if (named < 0) {
        problem = "cannot make a temporary file in " + folder + ": " + std::strerror(errno);
        return -1;
    }
    unlink(path.c_str());
    return named;
}

// Thrown when the script no longer reads as it did when it was checked.
struct ScriptChanged {
    std::string Problem;
};

// PlayedScript: the checked script's inputs, read again as the game asks.
class PlayedScript : public InputSource {
  public:
    PlayedScript(ScriptBytes& bytes, const char* name) : reader_(bytes), name_(name) {}
    bool Next(PlayerInput& input) override {
        if (reader_.Next(input)) return true;
        switch (reader_.Stopped()) {
            case KeyScriptReader::Stop::ReadFailed:
                throw ScriptChanged{reader_.ReadProblem()};
            case KeyScriptReader::Stop::BadToken:
                throw ScriptChanged{std::string(name_) +
                                    " changed while it was played: " + reader_.Error().Message()};
            default:
                return false;
        }
    }

  private:
    KeyScriptReader reader_;
    const char* name_;
};

// CheckScript reads the whole script; false with a message when it is no
// key script or cannot be read.
bool CheckScript(ScriptBytes& bytes, const char* name) {
    KeyScriptReader reader(bytes);
    PlayerInput input;
    while (reader.Next(input)) {
    }
    switch (reader.Stopped()) {
        case KeyScriptReader::Stop::ReadFailed:
            std::fprintf(stderr, "torvel-headless: %s\n", reader.ReadProblem().c_str());
            return false;
        case KeyScriptReader::Stop::BadToken:
            std::fprintf(stderr, "torvel-headless: %s %s\n", name,
                         reader.Error().Message().c_str());
            return false;
        default:
            return true;
    }
}

// OpenScript checks the script and gives the bytes to play it from.
std::unique_ptr<FileBytes> OpenScript(const char* path) {
    const char* name = path == nullptr ? "standard input" : path;
    const int fd = path == nullptr ? 0 : open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    // Standard input that cannot be looked at (as under Node) is read as a pipe.
    if (fd < 0 || (fstat(fd, &info) != 0 && path != nullptr)) {
        std::fprintf(stderr, "torvel-headless: cannot read %s: %s\n", name, std::strerror(errno));
        return nullptr;
    }
    if (S_ISREG(info.st_mode)) {
        const off_t start = path == nullptr ? std::max<off_t>(lseek(fd, 0, SEEK_CUR), 0) : 0;
        auto bytes = std::make_unique<FileBytes>(fd, start, name);
        if (!CheckScript(*bytes, name)) return nullptr;
        bytes->Rewind();
        return bytes;
    }
    std::string problem;
    const int spool = OpenSpool(problem);
    if (spool < 0) {
        std::fprintf(stderr, "torvel-headless: cannot keep %s to play it: %s\n", name,
                     problem.c_str());
        return nullptr;
    }
    auto spooled = std::make_unique<SpooledBytes>(fd, spool, name);
    if (!CheckScript(*spooled, name)) return nullptr;
    return std::make_unique<FileBytes>(spool, 0, name, spooled->Kept());
}

// The longest PGN file read: far more than the longest game.
constexpr size_t MaxPgnBytes = 4 << 20;

enum class PgnFile { None, Read, Bad };

// ReadPgnFile reads the file at `path` as a PGN game, when it is one, into
// the inputs that play it; a file that is one but cannot be played is
// refused with the move or line named. Only a regular file is looked at: a
// pipe's bytes, once read, would be gone for the key script it may be.
PgnFile ReadPgnFile(const char* path, std::vector<PlayerInput>& inputs) {
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return PgnFile::None;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return PgnFile::None;  // OpenScript tells why
    std::string text;
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= MaxPgnBytes) {
        text.append(buffer, got);
        if (text.size() == got && !LooksLikePgn(text)) break;  // a key script: left to OpenScript
    }
    std::fclose(file);
    if (!LooksLikePgn(text)) return PgnFile::None;
    if (text.size() > MaxPgnBytes) {
        std::fprintf(stderr, "torvel-headless: %s is too long for a PGN game\n", path);
        return PgnFile::Bad;
    }
    std::string problem;
    if (!PgnInputs(text, inputs, problem)) {
        std::fprintf(stderr, "torvel-headless: %s: %s\n", path, problem.c_str());
        return PgnFile::Bad;
    }
    return PgnFile::Read;
}

#ifndef TORVEL_NO_PNG
// CheckPngTarget finds out before the game runs whether a picture can be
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

// MoveWatch: the machine, keeping the screen, for the animation, each time
// the game waits with another number of moves played than when it last
// waited (after start-up, after each move and the computer's answer, after
// a takeback or a new game): screen n is the game after n moves.
class MoveWatch : public Backend {
  public:
    explicit MoveWatch(Backend& machine) : machine_(machine) {}
#ifndef TORVEL_NO_PNG
    void KeepScreens() {
        keepScreens_ = true;
    }
#endif

    bool OpenDisplay(char* cause, int causeSize) override {
        return machine_.OpenDisplay(cause, causeSize);
    }
    void Present() override {
        machine_.Present();
    }
    PlayerInput NextInput() override {
#ifndef TORVEL_NO_PNG
        const size_t moves = static_cast<size_t>(MoveNumber);
        if (keepScreens_ && screens_.Count() != moves + 1) {
            screens_.CutTo(moves);
            screens_.AddShown(moves == 0 ? FirstCentiseconds : MoveCentiseconds);
        }
#endif
        return machine_.NextInput();
    }
    void StartTone(int hz) override {
        machine_.StartTone(hz);
    }
    void StopTone() override {
        machine_.StopTone();
    }
    void Wait(int ms) override {
        machine_.Wait(ms);
    }
    void LookAtEvents() override {
        machine_.LookAtEvents();
    }
    [[noreturn]] void EndProgram(int code) override {
        machine_.EndProgram(code);
        std::abort();  // EndProgram never returns; this keeps the promise if one did
    }

#ifndef TORVEL_NO_PNG
    static constexpr int FirstCentiseconds = 200, MoveCentiseconds = 150, LastCentiseconds = 500;
    // Screens: those kept, with the final screen where it differs from the
    // last, which is held longer.
    const ScreenFrames& Screens() {
        if (!screens_.SameAsLast()) screens_.AddShown(MoveCentiseconds);
        if (screens_.Count() > 1) screens_.SetCentiseconds(screens_.Count() - 1, LastCentiseconds);
        return screens_;
    }
#endif

  private:
    Backend& machine_;
#ifndef TORVEL_NO_PNG
    bool keepScreens_ = false;
    ScreenFrames screens_;
#endif
};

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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int parsed = ParseArguments(argc, argv, options);
    if (parsed == -1) return std::fflush(stdout) == 0 ? 0 : BadUsage;
    if (parsed != 0) {
        std::fputs(ShortUsage, stderr);
        return BadUsage;
    }

    if (options.PerftDepth >= 0) return RunPerft(options);
    if (options.Xboard) return RunXboard();

    // A PGN game is played by the inputs of its White moves, once it is
    // checked whole; a key script as it is read.
    std::vector<PlayerInput> pgnInputs;
    bool pgn = false;
    if (options.Script != nullptr) {
        switch (ReadPgnFile(options.Script, pgnInputs)) {
            case PgnFile::Bad:
                return BadUsage;
            case PgnFile::Read:
                pgn = true;
                break;
            case PgnFile::None:
                break;
        }
    }
    const std::unique_ptr<FileBytes> script = pgn ? nullptr : OpenScript(options.Script);
    if (!pgn && script == nullptr) return BadUsage;
#ifndef TORVEL_NO_PNG
    if (options.Png != nullptr && !CheckPngTarget(options.Png)) return BadUsage;
    if (options.Gif != nullptr && !CheckPngTarget(options.Gif)) return BadUsage;
#endif

    static char logBuffer[1 << 16];
    std::setvbuf(stdout, logBuffer, _IOFBF, sizeof logBuffer);
    // The runner plays on the window's session, so that a takeback is the
    // window's own; the session passes everything else on unchanged.
    StdoutSink sink;
    static HeadlessBackend machine;
    static SilentFront front;
    static MoveWatch watch(machine);
#ifndef TORVEL_NO_PNG
    if (options.Gif != nullptr) watch.KeepScreens();
#endif
    static Session session(watch, front);
    static ReasoningListener listener;
    if (options.Writes == Output::Explain) {
        session.Reason(&listener);
    } else if (options.Writes == Output::Log && options.Link == nullptr) {
        session.LogEvents(&sink);
    }
    machine.TellEndTo(&session.Log());
    std::unique_ptr<PlayedScript> played;
    if (pgn) {
        machine.SetInputs(std::move(pgnInputs));
    } else {
        played = std::make_unique<PlayedScript>(
            *script, options.Script != nullptr ? options.Script : "standard input");
        machine.SetSource(played.get());
    }
    session.Use();
    int status = 0;
    try {
        RunProgram();
    } catch (const ProgramEnded& ended) {
        status = ended.Code;
    } catch (const KeysRanOut&) {
        status = 0;
    } catch (const ScriptChanged& changed) {
        std::fflush(stdout);
        std::fprintf(stderr, "torvel-headless: %s\n", changed.Problem.c_str());
        return BadUsage;
    }
    const GameRecord& record = session.Record();
    if (options.Writes == Output::Moves) {
        for (size_t i = 0; i < record.Moves(); ++i) {
            std::printf("%s\n", SanPairLine(record, i).c_str());
        }
    } else if (options.Writes == Output::Pgn) {
        // A script says nothing of when its game was played.
        std::fputs(GamePgn(record, "????.??.??").c_str(), stdout);
    } else if (options.Writes == Output::Fen) {
        std::printf("%s\n", PositionFen(record).c_str());
    } else if (options.Writes == Output::Explain) {
        for (size_t i = 0; i < record.Moves(); ++i) {
            if (const TurnReasoning* turn = record.Reasoning(i))
                std::printf("%s\n", ReasoningJson(*turn).c_str());
        }
    }
    if (options.Link != nullptr) {
        std::vector<SquareMove> moves;
        for (size_t i = 0; i < record.Moves(); ++i) {
            const RecordedMove& white = record.Pair(i).White;
            moves.push_back({white.FromX, white.FromY, white.ToX, white.ToY});
        }
        const std::string page(options.Link, std::strcspn(options.Link, "#"));
        std::printf("%s#%s\n", page.c_str(), GameLinkFragment(moves).c_str());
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
    if (options.Gif != nullptr) {
        std::string gifError;
        if (!WriteScreensGif(options.Gif, watch.Screens(), std::max(options.Scale, 1), gifError)) {
            std::fprintf(stderr, "torvel-headless: %s\n", gifError.c_str());
            return BadUsage;
        }
    }
#endif
    return status;
}
