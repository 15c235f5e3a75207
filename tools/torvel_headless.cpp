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

#include "app/common/move_list.h"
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
    "       torvel-headless [--png FILE] [--gif FILE [--scale N]] --moves SCRIPT\n"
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
    "                 per move pair as the panel writes them (1. E2-E4 E7-E6)\n"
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
    "move and the computer's answer taken back); a line starting with # is a comment.\n";

struct Options {
    const char* Script = nullptr;  // nullptr: standard input
    const char* Png = nullptr;
    const char* Gif = nullptr;
    int Scale = 0;               // 0: not given
    const char* Link = nullptr;  // the page's address: the link, not the log
    bool Moves = false;          // the moves, not the log
    bool Explain = false;        // the computer's reasoning, not the log
    bool Xboard = false;         // the engine, not the game
    int PerftDepth = -1;         // perft, not the game, when 0 or more
    const char* PerftFen = nullptr;
};

// The deepest perft asked for: depth 8 from the start is already many hours.
constexpr int DeepestPerft = 8;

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
        } else if (!optionsEnded && std::strcmp(arg, "--gif") == 0) {
            if (i + 1 >= argc || options.Gif != nullptr) {
                std::fputs(i + 1 >= argc ? "torvel-headless: --gif needs a FILE\n"
                                         : "torvel-headless: --gif given twice\n",
                           stderr);
                return BadUsage;
            }
            options.Gif = argv[++i];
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
            if (i + 1 >= argc || options.Link != nullptr) {
                std::fputs(i + 1 >= argc ? "torvel-headless: --link needs a URL\n"
                                         : "torvel-headless: --link given twice\n",
                           stderr);
                return BadUsage;
            }
            options.Link = argv[++i];
            if (!PageAddress(options.Link)) {
                std::fprintf(stderr,
                             "torvel-headless: --link needs the page's address, http:// or "
                             "https://, without blanks or quotes, not \"%s\"\n",
                             options.Link);
                return BadUsage;
            }
        } else if (!optionsEnded &&
                   (std::strcmp(arg, "--moves") == 0 || std::strcmp(arg, "--explain") == 0)) {
            const bool moves = std::strcmp(arg, "--moves") == 0;
            if (i + 1 >= argc || options.Moves || options.Explain || scriptGiven) {
                if (i + 1 >= argc)
                    std::fprintf(stderr, "torvel-headless: %s needs a SCRIPT\n", arg);
                else if (options.Moves || options.Explain)
                    std::fputs("torvel-headless: --moves and --explain are one at a time\n",
                               stderr);
                else
                    std::fputs("torvel-headless: more than one SCRIPT given\n", stderr);
                return BadUsage;
            }
            (moves ? options.Moves : options.Explain) = true;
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
    if (options.Link != nullptr && (options.Moves || options.Explain)) {
        std::fputs(options.Moves
                       ? "torvel-headless: --link and --moves each replace the log: give one\n"
                       : "torvel-headless: --link and --explain each replace the log: give one\n",
                   stderr);
        return BadUsage;
    }
    const bool scriptMode = options.Moves || options.Explain || options.Link != nullptr;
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

// MoveWatch: the machine, noting the game each time it waits with another
// number of moves played than when it last waited (after start-up, after
// each move and the computer's answer, after a takeback or a new game):
// White's moves as the game then stands, and, when asked, the screen, for
// the animation (screen n is the game after n moves).
class MoveWatch : public Backend {
  public:
    explicit MoveWatch(Backend& machine) : machine_(machine) {}
    void KeepScreens() { keepScreens_ = true; }
    const std::vector<SquareMove>& Moves() const { return moves_; }

    bool OpenDisplay(char* cause, int causeSize) override {
        return machine_.OpenDisplay(cause, causeSize);
    }
    void Present() override { machine_.Present(); }
    PlayerInput NextInput() override {
        const size_t moves = static_cast<size_t>(MoveNumber);
        if (moves < moves_.size()) moves_.resize(moves);
        // The move just played ended where the cursor still is.
        if (moves == moves_.size() + 1) {
            moves_.push_back({static_cast<int8_t>(PlayerFromX), static_cast<int8_t>(PlayerFromY),
                              static_cast<int8_t>(CursorX), static_cast<int8_t>(CursorY)});
        }
#ifndef TORVEL_NO_PNG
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
    std::vector<SquareMove> moves_;
    bool keepScreens_ = false;
#ifndef TORVEL_NO_PNG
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

// DrawnTexts keeps every text the game draws, for its list of moves.
class DrawnTexts : public GameObserver {
  public:
    void TextDrawn(int x, int y, int colour, int, const char* text) override {
        Texts.push_back({x, y, colour, text});
    }
    std::vector<DrawnText> Texts;
};

// TurnsExplained prints the computer's reasoning at the end of each of its
// turns: a turn starts when "My Move...Thinking" is shown and ends when the
// "Black:" line is written anew. (A takeback's replay plays its turns again,
// and they are printed again.)
class TurnsExplained : public GameObserver {
  public:
    void TextDrawn(int x, int y, int colour, int, const char* text) override {
        if (colour == Blue && x == ThinkingMessage.X && y == MessageRowY &&
            std::strcmp(text, ThinkingMessage.Text) == 0) {
            listener_.StartTurn();
            open_ = true;
        } else if (open_ && colour == Blue && x == MoveLineX && y == BlackLineY) {
            std::printf("%s\n", ReasoningJson(listener_.EndTurn()).c_str());
            open_ = false;
        }
    }

  private:
    ReasoningListener listener_;
    bool open_ = false;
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

    const std::unique_ptr<FileBytes> script = OpenScript(options.Script);
    if (script == nullptr) return BadUsage;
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
    if (options.Gif != nullptr) watch.KeepScreens();
    static Session session(watch, front);
    static DrawnTexts drawn;
    static std::unique_ptr<TurnsExplained> explained;
    if (options.Moves) {
        session.Watch(&drawn);
    } else if (options.Explain) {
        explained = std::make_unique<TurnsExplained>();
        session.Watch(explained.get());
    } else if (options.Link == nullptr) {
        session.LogEvents(&sink);
    }
    machine.TellEndTo(&session.Log());
    PlayedScript played(*script, options.Script != nullptr ? options.Script : "standard input");
    machine.SetSource(&played);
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
    if (options.Moves) {
        for (const std::string& line : MoveList(drawn.Texts)) std::printf("%s\n", line.c_str());
    }
    if (options.Link != nullptr) {
        const std::string page(options.Link, std::strcspn(options.Link, "#"));
        std::printf("%s#%s\n", page.c_str(), GameLinkFragment(watch.Moves()).c_str());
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
