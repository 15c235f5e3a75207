// The torvel command line.
#include "app/desktop/command_line.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/printable_text.h"
#include "torvel_help.h"  // made by the build from docs/keys_and_options.txt

// Turns the arguments into one CommandLine and holds the two usage texts. ParseCommandLine makes a
// single pass from left to right, filling in the result and noting the requests that play no game;
// the first fault it meets ends the pass with BadUsage and a one-line problem. Whether --games or
// --forget clashes with each other or with a game to play is judged after the pass, so their order
// does not matter, and only then is the action chosen.
#define TORVEL_USAGE_LINES                                           \
    "usage: torvel [--fullscreen] [--integer-scale] [--speak]\n"     \
    "              [--record FILE | --continue [FILE | N] | FILE]\n" \
    "       torvel --games | --forget N | --help | --version\n"

// The usage lines are a macro because adjacent string literals join only at compile time, which
// lets both texts share them.
const char TorvelShortUsage[] =
    TORVEL_USAGE_LINES "Try 'torvel --help' for the options and keys.\n";

const char TorvelUsage[] = TORVEL_USAGE_LINES
    "Plays Torvel, chess against the computer, in a window.\n"
    "Options:\n" TORVEL_HELP_OPTIONS "Keys:\n" TORVEL_HELP_KEYS
    "A recorded FILE holds the game being played (Esc is not written; F2 keeps its\n"
    "game among the recent games): torvel-headless FILE replays it, torvel\n"
    "--continue FILE goes on. Every game is kept among the recent games, in\n"
    "$XDG_STATE_HOME/torvel/games (by default ~/.local/state/torvel/games): torvel\n"
    "--games lists them, torvel --continue N goes on with one.\n";

namespace {

bool IsOption(const char* arg) {
    // An option missing here would be taken as the file name when it follows --continue.
    for (const char* option : {"--help", "--version", "--fullscreen", "--integer-scale", "--speak",
                               "--record", "--continue", "--games", "--forget"}) {
        if (std::strcmp(arg, option) == 0) return true;
    }
    return false;
}

// Number reads a recent game's number: digits alone, 1 or more; 0 otherwise.
int Number(const char* arg) {
    int number = 0;
    for (const char* c = arg; *c != '\0'; ++c) {
        // The bound is tested before the next digit is added, so the number stays at or below
        // 100000 * 10 + 9 = 1000009 and cannot overflow. One too long gives 0, as a bad one does.
        if (*c < '0' || *c > '9' || number > 100000) return 0;
        number = number * 10 + (*c - '0');
    }
    return number;
}

// Looks at the digits and not the value, so that 0 or an overlong number after --continue is
// refused as a number, not opened as a file.
bool IsNumber(const char* arg) {
    return arg[0] != '\0' && std::strspn(arg, "0123456789") == std::strlen(arg);
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool help = false, version = false, games = false, forget = false;
    // The game to play: --record, --continue or a FILE, one of them.
    const char* game = nullptr;
    // Needs game to be set. It names --record first and a FILE last, whichever came first:
    // --continue and then --record gives "--record and --continue cannot go together".
    auto clash = [&](const char* arg) -> std::string {
        if (std::strcmp(game, arg) == 0 && arg[0] == '-') return std::string(arg) + " given twice";
        auto named = [](const char* a) {
            return a[0] == '-' ? std::string(a) : std::string("a FILE");
        };
        const bool order = game[0] == '-' && (arg[0] != '-' || std::strcmp(game, "--record") == 0);
        return (order ? named(game) + " and " + named(arg) : named(arg) + " and " + named(game)) +
               " cannot go together";
    };
    // Gives back the whole result, so that a fault leaves the loop in one statement. Options read
    // before the fault stay set in it; Action alone tells that the line is bad.
    auto bad = [&](std::string problem) {
        line.Action = CommandAction::BadUsage;
        line.Problem = std::move(problem);
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            version = true;
        } else if (std::strcmp(arg, "--fullscreen") == 0) {
            line.Fullscreen = true;
        } else if (std::strcmp(arg, "--integer-scale") == 0) {
            line.IntegerScale = true;
        } else if (std::strcmp(arg, "--speak") == 0) {
            line.Speak = true;
        } else if (std::strcmp(arg, "--games") == 0) {
            games = true;
        } else if (std::strcmp(arg, "--forget") == 0) {
            if (forget) return bad("--forget given twice");
            if (i + 1 >= argc || !IsNumber(argv[i + 1]) || Number(argv[i + 1]) == 0) {
                return bad(
                    "--forget needs the number N of a recent game (torvel --games lists them)");
            }
            forget = true;
            // Stepping past the number keeps the loop from taking it as a FILE.
            line.ForgetNumber = Number(argv[++i]);
        } else if (std::strcmp(arg, "--record") == 0 || std::strcmp(arg, "--continue") == 0) {
            // Only two options reach this branch, so the letter after the dashes tells them apart.
            const bool record = arg[2] == 'r';
            // In "--continue --speak" the game is the kept one and --speak is left for the next
            // round; a dashed word that IsOption does not know is taken as a file name.
            const bool kept = !record && (i + 1 >= argc || IsOption(argv[i + 1]));
            if (record && i + 1 >= argc) return bad(std::string(arg) + " needs a FILE");
            if (game != nullptr) return bad(clash(record ? "--record" : "--continue"));
            game = record ? "--record" : "--continue";
            if (kept) {
                line.ContinueKept = true;
                continue;
            }
            const char* file = argv[++i];
            if (file[0] == '\0') return bad(std::string(arg) + " needs a FILE, not an empty name");
            if (!record && IsNumber(file)) {
                line.ContinueNumber = Number(file);
                if (line.ContinueNumber == 0) {
                    return bad(
                        "--continue " + PrintableText(file, 20) +
                        ": the recent games are numbered from 1 (torvel --games lists them)");
                }
                continue;
            }
            (record ? line.RecordFile : line.ContinueFile) = file;
        } else if (arg[0] == '-' || arg[0] == '\0') {
            return bad((arg[0] == '-' ? "unknown option " : "unexpected argument ") +
                       PrintableText(arg, 60));
        } else {
            // Two FILEs are caught before clash, which would name them "a FILE and a FILE".
            if (game != nullptr && game[0] != '-') {
                return bad("unexpected argument " + PrintableText(arg, 60) + " (one FILE at most)");
            }
            if (game != nullptr) return bad(clash(arg));
            // The word stands in for the path: a first character other than a dash is how later
            // checks know that a plain FILE was given.
            game = "FILE";
            line.OpenFile = arg;
        }
    }
    if (games && forget) return bad("--games and --forget cannot go together");
    if ((games || forget) && game != nullptr) {
        return bad(std::string(games ? "--games" : "--forget") +
                   " plays no game: it cannot go with " +
                   (game[0] == '-' ? std::string(game) : std::string("a FILE")));
    }
    line.Action = help      ? CommandAction::ShowHelp
                  : version ? CommandAction::ShowVersion
                  : games   ? CommandAction::ListGames
                  : forget  ? CommandAction::ForgetGame
                            : CommandAction::Play;
    return line;
}
