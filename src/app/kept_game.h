// KeptGame: the game the page keeps in the browser's storage, so that a page
// reloaded or opened again goes on with it. It is kept as a key script, the
// form of torvel --record's files, written by the same writer: every key the
// game reads (a click as the keys it stood for), but Esc, which ends the
// program and leaves the game to go on with; a new game keeps none.
//
// What the browser gives back is outside input (another page of the site, an
// extension or the person may have changed it): it is checked whole before
// any of it is played.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "key_script.h"
#include "platform/backend.h"

// The most a kept game may hold, in bytes: thousands of moves, and little
// beside the game's tables in the page's fixed memory when read back.
constexpr int MaxKeptGameBytes = 64 * 1024;

// The first line of every kept game, a comment: a text without it is not one.
extern const char KeptGameHeader[];

// ReadKeptGame checks a kept game: at most MaxKeptGameBytes, the header
// first, then a valid key script without Esc. On success `inputs` holds its
// keys and clicks; otherwise it is empty and `problem` says why, naming the
// line and token.
bool ReadKeptGame(std::string_view text, std::vector<PlayerInput>& inputs, std::string& problem);

// KeptGameTooLong says why a kept game of `bytes` bytes is refused.
std::string KeptGameTooLong(size_t bytes);

class KeptGame {
  public:
    enum class Change { None, Grew, TooLong };

    // GoOn goes on with a game read back (ReadKeptGame accepted it).
    void GoOn(std::string text);
    // KeyRead adds a key the game read: Grew when Text() has changed, TooLong
    // when the game no longer fits (Text() is empty then: keep none, and no
    // key is added until StartAfresh, since what came after would be a game
    // cut off at its start).
    Change KeyRead(uint8_t code);
    // StartAfresh drops the game: a new one begins.
    void StartAfresh();
    // The game as it is to be kept; empty before its first key.
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
    KeyScriptWriter writer_;
    bool full_ = false;
};
