// GameFile: the file of the game being played, the store of the window's
// session: the player's own (torvel --record FILE, --continue FILE) or one
// of the recent games (recent_games.h). It holds the game as a recording
// (script/recording.h); each key is written to it with one unbuffered write
// before the next key is read, so that a program killed at any moment loses
// nothing. While it is open no other GameFile, in this program or another,
// can open it.
//
// No game is lost to a new one: a new game (F2, or a torvel started anew)
// is held until its first move, the game before it left as it was and
// still to be gone back to (GameBefore). At that move a new recent game
// begins; a player's own file is made to hold the new game, its old game
// having been kept among the recent games at the F2.
//
// What is written over is replaced whole: the new text goes to a new file
// beside it, synced, then renamed over it, the folder synced, the lock held
// all along; a takeback only ever cuts the file short, at the end of a
// token, so that comments and tokens before it stay as written. Before each
// write the file's size is checked: a file someone else has changed is
// written no more (the recording stops, with a notice).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/common/game_store.h"
#include "app/desktop/recent_games.h"
#include "platform/input_source.h"
#include "script/script_file.h"

class GameFile : public GameStore, private InputSource {
  public:
    GameFile() = default;
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;
    ~GameFile() override;

    // KeepGamesIn: the recent games go to `folder` (a new game's file; a
    // player's file's game at a new game).
    void KeepGamesIn(GamesFolder* folder) { folder_ = folder; }

    // OpenNew opens a file for a new game: one that does not exist yet, or
    // one that holds no key (an empty game: keys go on after what it holds);
    // a file that holds a game, or something that is no key script, is
    // refused and left as it is. False with `problem` set when it cannot be
    // used.
    bool OpenNew(const std::string& path, std::string& problem);
    // OpenToGoOn opens a file that holds a game to go on with, checked
    // whole: a file that is no valid key script, whose game ends with Esc,
    // or of a newer format, is refused as it is, with why.
    bool OpenToGoOn(const std::string& path, std::string& problem);
    // OpenRecent goes on with the recent game `name` of the folder given to
    // KeepGamesIn.
    bool OpenRecent(const std::string& name, std::string& problem);
    // StartRecent begins a new recent game, held until its first move; the
    // recent game `before` (none: "") stays open, to be gone back to until
    // then. False, with nothing open, when `before` cannot be opened.
    bool StartRecent(const std::string& before, std::string& problem);
    // Replay: the keys and clicks of the game gone on with, read from the
    // file again as they are asked for. Should they no longer read as they
    // did (the file changed meanwhile), the replay ends there and the game is
    // no longer recorded: nothing more is written to the file.
    InputSource& Replay() { return *this; }

    void MovePlayed() override;
    bool TakeProblem(std::string& problem) override;
    InputSource* GameBefore() override;
    bool HasGameBefore() const override { return held_ && fd_ >= 0 && !failed_ && holdsKeys_; }

    bool IsOpen() const { return fd_ >= 0; }
    size_t Length() const override { return held_ ? pending_.size() : static_cast<size_t>(size_); }
    // Name: the file's name in its folder; Kept: it is a recent game.
    const std::string& Name() const { return name_; }
    bool Kept() const { return kept_; }

  private:
    void Add(const std::string& lines) override { Write(lines); }
    void Restart() override;
    void Cut(size_t length) override;
    void Replace(const std::string& lines) override;
    bool CutAtInput(size_t inputs) override;
    bool Rewrite(const std::string& text);
    bool WriteNewFile(int folder, const std::string& name, const std::string& text, int& fd);
    void KeepAside();
    bool Open(int folder, const std::string& name, const std::string& shown, int flags,
              std::string& problem);
    bool OpenPath(const std::string& path, int flags, std::string& problem);
    bool GoOn(std::string& problem);
    bool Check(RecordingCheck& check, std::string& problem);
    bool Next(PlayerInput& input) override;
    bool Unchanged();
    bool Refuse();
    void Close();
    void Write(const std::string& text);
    void Fail(int error, bool whole);

    int fd_ = -1;
    int folder_fd_ = -1;  // the folder the file is in, for its rewrites
    std::string name_;    // its name there
    std::string shown_;   // the file as messages show it
    bool kept_ = false;   // one of the recent games
    GamesFolder* folder_ = nullptr;
    off_t size_ = 0;             // what the file holds
    bool newlineFirst_ = false;  // the file's last line has no end yet
    bool holdsKeys_ = false;     // the file holds a key of a game
    bool readBack_ = false;      // its game was read back and is only ever cut since
    bool held_ = false;          // a new game is in pending_, not yet in the file
    std::string pending_;        // what a new game's file will hold at its first move
    std::string aside_;          // the recent game a player's file's game was kept as at F2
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

// FileKindRefusal: why a file of this mode cannot hold a game (nullptr: it
// can, being a regular file).
const char* FileKindRefusal(mode_t mode);

// The first line of a new recording, a comment.
extern const char GameFileHeader[];
