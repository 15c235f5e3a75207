// OpenGameFile: a game's file the player opens (torvel FILE), read as the
// recording of a game to go on with. Every form of game file the program
// reads is read here; the file itself is only read, never written.
#pragma once

#include <string>

// OpenGameFile reads the file at `path`: a key script (the form of torvel
// --record's files) of a game to go on with. On success `recording` holds
// it as a recording, its comments and tokens as written; otherwise
// `problem` says why, naming the file.
bool OpenGameFile(const std::string& path, std::string& recording, std::string& problem);
