// KeptGame: the game the page keeps in the browser's storage, the store of
// the page's session, so that a page reloaded or opened again goes on with
// it. It is kept as a recording (script/recording.h), the form of torvel
// --record's files, whole each time it grows.
//
// What the browser gives back is outside input (another page of the site, an
// extension or the person may have changed it): it is checked whole before
// any of it is played.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/game_store.h"
#include "backends/web/web_backend.h"
#include "platform/backend.h"

// The most a kept game may hold, in bytes: some forty thousand keys, ten
// times the longest real game, read back (its text, and its keys and their
// lines while they are checked) into what the page's fixed memory leaves
// beside the game's tables and stack, also while a game as long is played.
constexpr int MaxKeptGameBytes = 128 * 1024;
// The most the program holds of a game the browser no longer keeps, to be
// saved as a file.
constexpr int MaxHeldGameBytes = 2 * MaxKeptGameBytes;

// The first line of every kept game, a comment: a text without it is not one.
extern const char KeptGameHeader[];

// ReadKeptGame checks a kept game: at most MaxKeptGameBytes, the header
// first, then a recording to go on with. On success `inputs` holds its keys
// and clicks; otherwise it is empty and `problem` says why, naming the line
// and token.
bool ReadKeptGame(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem);

// KeptGameTooLong says why a kept game of `bytes` bytes is refused.
std::string KeptGameTooLong(size_t bytes);

// A new game (F2, or a new program after Esc) leaves the game before it in
// the browser until its own first move is played, so that a slip is undone:
// until then the page can go back to it. At that move the game before goes
// to the browser's recent games and the new one is kept in its place.
class KeptGame : public GameStore {
  public:
    explicit KeptGame(WebBackend& page) : page_(page) {}

    // GoOn goes on with a game read back (ReadKeptGame accepted it).
    void GoOn(std::string text);
    // Hold begins a new game with the browser keeping the one before it
    // (`before`: there is one).
    void Hold(bool before);
    // HoldsGameBefore: this game has no move yet, and the browser keeps the
    // game before it.
    bool HoldsGameBefore() const { return holding_ && before_; }
    // GameWaits: the game waits for the player, standing so. Its first move
    // keeps it in place of the game before; a change of how it stands is
    // kept with it.
    void GameWaits(GameStanding standing);
    // Discard removes what the browser keeps.
    void Discard();
    bool TakeProblem(std::string& problem) override;
    // The game so far, a kept game's text (the header, then its keys); empty
    // before its first key. It goes on even when the browser no longer
    // keeps it, so that it can still be saved as a file, up to
    // MaxHeldGameBytes: a game longer still is held no more (TooLong).
    const std::string& Text() const { return text_; }
    size_t Length() const override { return text_.size(); }
    bool TooLong() const { return tooLong_; }

  private:
    void Add(const std::string& lines) override;
    void Restart() override;
    void Cut(size_t length) override;
    void Replace(const std::string& lines) override;
    // Stop stops keeping the game in the browser, and removes what was kept
    // of it: a page opened again starts a new game rather than one from its
    // past.
    void Stop(const char* why);
    // Keep keeps the game so far; `retire`: in place of the game before.
    void Keep(bool retire = false);

    WebBackend& page_;
    std::string text_;
    GameStanding standing_;
    bool stored_ = false;   // the browser keeps this game
    bool holding_ = false;  // a new game before its first move: the browser keeps the game before
    bool before_ = false;   // ... and there is one
    bool stopped_ = false;
    bool tooLong_ = false;  // this game has outgrown what the program holds
    std::string problem_;   // not yet taken
};
