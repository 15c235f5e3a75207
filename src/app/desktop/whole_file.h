// WriteWholeFile: a file written whole or not at all, for a new recent game
// and for a game's file replaced by another game: the text goes to a hidden
// new file beside it, is synced, then renamed to its name, and the folder
// synced, so that a crash or a failure at any moment leaves under the name
// either what was there or the whole new text.
#pragma once

#include <sys/types.h>

#include <string>

// WriteWholeFile writes `text` as the file `name` of the open folder
// `folder` (mode `mode`, less the umask unless `exactMode`), replacing what
// has that name. On success `fd` is the new file, open to add to and
// locked (flock) before its name was given, so that no other game can take
// it meanwhile; on failure `error` is why and nothing is left.
bool WriteWholeFile(int folder, const std::string& name, const std::string& text, mode_t mode,
                    bool exactMode, int& fd, int& error);

// WriteAll writes the whole text at the file's end; the bytes written
// (fewer: `error` says why).
size_t WriteAll(int fd, const std::string& text, int& error);

// RewriteStep: a test's look at each step of WriteWholeFile (the new file
// made, written, synced, renamed, the folder synced: 0 .. 4); none in play.
extern void (*RewriteStep)(int step);
