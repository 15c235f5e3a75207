// GameFile: the file of torvel --record and --continue, the store of the
// window's session. It holds the game being played as a recording
// (script/recording.h); each key is written to it with one unbuffered write
// before the next key is read, so that a program killed at any moment loses
// nothing. While it is open no other GameFile, in this program or another,
// can open it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/common/game_store.h"
#include "platform/input_source.h"
#include "script/script_file.h"

class GameFile : public GameStore, private InputSource {
  public:
    GameFile() = default;
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;
    ~GameFile() override;

    // OpenNew opens a file for a new game: one that does not exist yet, or
    // one that holds no key (an empty game: keys go on after what it holds);
    // a file that holds a game, or something that is no key script, is
    // refused and left as it is. False with `problem` set when it cannot be
    // used.
    bool OpenNew(const std::string& path, std::string& problem);
    // OpenToGoOn opens a file that holds a game to go on with, checked
    // whole: a file that is no valid key script, or whose game ends with
    // Esc, is refused as it is, with the line and token named.
    bool OpenToGoOn(const std::string& path, std::string& problem);
    // Replay: the keys and clicks of the game gone on with, read from the
    // file again as they are asked for. Should they no longer read as they
    // did (the file changed meanwhile), the replay ends there and the game is
    // no longer recorded: nothing more is written to the file.
    InputSource& Replay() { return *this; }

    // OpenKept opens the file where the window keeps its game between runs,
    // made when missing, for a new game. What it holds stays until the new
    // game's first move (an Esc by mistake is undone by going on with it);
    // the keys before that move are held until then, and written with it.
    bool OpenKept(const std::string& path, std::string& problem);
    // KeepUntilMove: after OpenToGoOn, a new game (F2) keeps the game as
    // OpenKept does, until its first move.
    void KeepUntilMove() { keepUntilMove_ = true; }

    void MovePlayed() override;
    bool TakeProblem(std::string& problem) override;

    bool IsOpen() const { return fd_ >= 0; }
    size_t Length() const override { return held_ ? pending_.size() : static_cast<size_t>(size_); }

  private:
    void Add(const std::string& lines) override { Write(lines); }
    void Restart() override;
    void Cut(size_t length) override;
    void Replace(const std::string& lines) override;
    void Rewrite(const std::string& text);
    bool Open(const std::string& path, int flags, std::string& problem);
    bool Check(RecordingCheck& check, std::string& problem);
    bool Next(PlayerInput& input) override;
    bool Refuse();
    void Write(const std::string& text);
    void Fail(int error, bool whole);

    int fd_ = -1;
    std::string path_;
    off_t size_ = 0;              // what the file holds
    bool newlineFirst_ = false;   // the file's last line has no end yet
    off_t unendedAt_ = -1;        // the size at which the file's last line had no end
    bool keepUntilMove_ = false;  // a new game replaces the file only at its first move
    bool held_ = false;           // the new game is in pending_, not yet in the file
    std::string pending_;         // what the file will hold at the first move
    bool failed_ = false;
    int error_ = 0;        // why it failed
    std::string problem_;  // not yet taken
    // The bytes read, and while the game is replayed, read again.
    std::optional<FileBytes> bytes_;
    std::optional<KeyScriptReader> replay_;
};

// The most a game's file may hold: far more than any real game (a key is a
// few bytes), little enough to read back at once.
constexpr off_t MaxGameFileBytes = 16 << 20;

// The first line of a new recording, a comment.
extern const char GameFileHeader[];
