// The torvel command line.
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "platform/printable_text.h"

const char TorvelUsage[] =
    "usage: torvel [--fullscreen]\n"
    "       torvel --help | --version\n"
    "Plays Torvel, chess against the computer, in a window.\n"
    "  --fullscreen  start in fullscreen\n"
    "  --help        show this text and exit\n"
    "  --version     show the version and exit\n"
    "Keys: the arrows (or H, P, K, M) move the cursor, Enter chooses a piece and\n"
    "plays it, Esc ends the game; Alt+Enter or F11 switches fullscreen, F12 saves\n"
    "a screenshot, Ctrl+M turns the sound off and on.\n";

// Reads the whole line before choosing the action, so the order of known options doesn't matter.
// The first unknown argument ends the reading with BadUsage, even after --help.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool help = false, version = false;
    // Starts at 1 to skip the program's name; with no arguments the loop doesn't run and the
    // action is Play.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            version = true;
        } else if (std::strcmp(arg, "--fullscreen") == 0) {
            line.Fullscreen = true;
        } else {
            line.Action = CommandAction::BadUsage;
            // An empty argument has '\0' as arg[0], so it is reported as unexpected, not as an
            // option.
            line.Problem = (arg[0] == '-' ? "unknown option " : "unexpected argument ") +
                           PrintableText(arg, 60);
            return line;
        }
    }
    // Help wins over version: "--version --help" gives ShowHelp.
    line.Action = help      ? CommandAction::ShowHelp
                  : version ? CommandAction::ShowVersion
                            : CommandAction::Play;
    return line;
}
