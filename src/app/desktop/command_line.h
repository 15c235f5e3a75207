// The torvel program's command line: no arguments to play at once, or
// --fullscreen, --integer-scale, --speak, --record FILE or --continue [FILE], --help,
// --version.
#pragma once

#include <string>

enum class CommandAction { Play, ShowHelp, ShowVersion, BadUsage };

struct CommandLine {
    CommandAction Action = CommandAction::Play;
    bool Fullscreen = false;
    bool IntegerScale = false;  // the screen scaled by whole multiples only
    bool Speak = false;         // the game said aloud (speech-dispatcher)
    std::string RecordFile;     // --record FILE: the game goes to this new file
    std::string ContinueFile;   // --continue FILE: the game in this file goes on
    bool ContinueKept = false;  // --continue alone: the game the window keeps goes on
    std::string Problem;        // with BadUsage: what was wrong, in one line
};

// ParseCommandLine reads the arguments. --continue followed by nothing or by
// one of the options goes on with the game the window keeps. Any argument
// that is not one of the options, --record without its FILE, an option given twice, or --record
// with --continue makes the whole line bad; otherwise --help wins over
// --version, and --version over playing.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text --help prints.
extern const char TorvelUsage[];
// What a bad command line prints to standard error after its problem: the
// usage lines and where to find the rest.
extern const char TorvelShortUsage[];
