// The torvel program's command line: no arguments to play at once, or
// --fullscreen, --integer-scale, --speak, --record FILE, --continue [FILE |
// N] or a game's FILE to open; --games, --forget N, --help, --version.
#pragma once

#include <string>

enum class CommandAction { Play, ListGames, ForgetGame, ShowHelp, ShowVersion, BadUsage };

struct CommandLine {
    CommandAction Action = CommandAction::Play;
    bool Fullscreen = false;
    bool IntegerScale = false;  // the screen scaled by whole multiples only
    bool Speak = false;         // the game said aloud (speech-dispatcher)
    std::string RecordFile;     // --record FILE: the game goes to this new file
    std::string ContinueFile;   // --continue FILE: the game in this file goes on
    bool ContinueKept = false;  // --continue alone: the game the window keeps goes on
    int ContinueNumber = 0;     // --continue N: the Nth recent game goes on (0: none)
    int ForgetNumber = 0;       // --forget N: the Nth recent game is removed
    std::string OpenFile;       // FILE: a game's file, opened as a new recent game
    std::string Problem;        // with BadUsage: what was wrong, in one line
};

// ParseCommandLine reads the arguments. --continue followed by nothing or by
// one of the options goes on with the game the window keeps, followed by a
// number N (digits alone: a file of such a name is ./N) with the Nth of the
// recent games. An argument that is not an option is a game's FILE to open.
// Any unknown option, --record or --forget without what it needs, an option
// given twice, or two of --record, --continue and FILE make the whole line
// bad; otherwise --help wins over --version, --version over --games and
// --forget, and those over playing.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text --help prints.
extern const char TorvelUsage[];
// What a bad command line prints to standard error after its problem: the
// usage lines and where to find the rest.
extern const char TorvelShortUsage[];
