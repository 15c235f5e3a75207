// The torvel command line.
#include "app/desktop/command_line.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/printable_text.h"
#include "torvel_help.h"  // made by the build from docs/keys_and_options.txt

#define TORVEL_USAGE_LINES                                                                  \
    "usage: torvel [--fullscreen] [--integer-scale] [--speak] [--record FILE | --continue " \
    "[FILE]]\n"                                                                             \
    "       torvel --help | --version\n"

const char TorvelShortUsage[] =
    TORVEL_USAGE_LINES "Try 'torvel --help' for the options and keys.\n";

const char TorvelUsage[] = TORVEL_USAGE_LINES
    "Plays Torvel, chess against the computer, in a window.\n"
    "Options:\n" TORVEL_HELP_OPTIONS "Keys:\n" TORVEL_HELP_KEYS
    "A recorded FILE holds the game being played (F2 starts it afresh, Esc is not\n"
    "written): torvel-headless FILE replays it, torvel --continue FILE goes on.\n"
    "Without --record the game is kept in $XDG_STATE_HOME/torvel/game (by default\n"
    "~/.local/state/torvel/game) until a new game's first move.\n";

namespace {

bool IsOption(const char* arg) {
    for (const char* option : {"--help", "--version", "--fullscreen", "--integer-scale", "--speak",
                               "--record", "--continue"}) {
        if (std::strcmp(arg, option) == 0) return true;
    }
    return false;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool help = false, version = false;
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
        } else if (std::strcmp(arg, "--record") == 0 || std::strcmp(arg, "--continue") == 0) {
            const bool record = arg[2] == 'r';
            std::string& file = record ? line.RecordFile : line.ContinueFile;
            const bool kept = !record && (i + 1 >= argc || IsOption(argv[i + 1]));
            if (record && i + 1 >= argc) return bad(std::string(arg) + " needs a FILE");
            if (!line.RecordFile.empty() || !line.ContinueFile.empty() || line.ContinueKept) {
                return bad(record == line.RecordFile.empty()
                               ? "--record and --continue cannot go together"
                               : std::string(arg) + " given twice");
            }
            if (kept) {
                line.ContinueKept = true;
                continue;
            }
            file = argv[++i];
            if (file.empty()) return bad(std::string(arg) + " needs a FILE, not an empty name");
        } else {
            return bad((arg[0] == '-' ? "unknown option " : "unexpected argument ") +
                       PrintableText(arg, 60));
        }
    }
    line.Action = help      ? CommandAction::ShowHelp
                  : version ? CommandAction::ShowVersion
                            : CommandAction::Play;
    return line;
}
