// GameFile: the file of torvel --record and --continue. It holds the keys of
// the game being played as a key script, which torvel-headless replays; each
// key the game reads is written to it, with one unbuffered write, before the
// next key is read, so that a program killed at any moment loses nothing.
//
// What goes in: every key the game reads, a click as the keys it stood for;
// not Esc, which ends the program and leaves the game in the file to go on
// with. A new game (F2) starts the file afresh: it holds one game, the one
// being played.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "key_script.h"
#include "platform/backend.h"

class GameFile {
  public:
    GameFile() = default;
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;
    ~GameFile();

    // OpenNew opens a file for a new game: one that does not exist yet, or
    // an empty one; a file that already holds something is refused. False
    // with `problem` set when it cannot be used.
    bool OpenNew(const std::string& path, std::string& problem);
    // OpenToGoOn opens a file that holds a game to go on with: its keys and
    // clicks go to `inputs`. A file that is no valid key script, or whose game
    // ends with Esc, is refused as it is, with the line and token named.
    bool OpenToGoOn(const std::string& path, std::vector<PlayerInput>& inputs,
                    std::string& problem);

    // KeyRead writes a key the game has read.
    void KeyRead(uint8_t code);
    // StartAfresh empties the file for a new game.
    void StartAfresh();
    // TakeProblem gives, once, why the file could no longer be written;
    // nothing is written after that.
    bool TakeProblem(std::string& problem);

    bool IsOpen() const { return fd_ >= 0; }

  private:
    bool Open(const std::string& path, int flags, std::string& problem);
    void Write(const std::string& text);
    void Fail(int error, bool whole);

    int fd_ = -1;
    std::string path_;
    off_t size_ = 0;  // what the file holds
    KeyScriptWriter writer_;
    bool newlineFirst_ = false;  // the file's last line has no end yet
    bool failed_ = false;
    std::string problem_;  // not yet taken
};

// The first line of a new recording, a comment.
extern const char GameFileHeader[];
