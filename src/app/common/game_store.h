// GameStore: where a session keeps the game being played, as a recording
// (script/recording.h): torvel's file (--record, --continue), the page's
// storage. The recording's rules are the store's base, said once; a store
// only keeps the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_source.h"
#include "script/recording.h"

class GameStore {
  public:
    virtual ~GameStore() = default;

    // KeyRead keeps a key the player's game has read, before the next is read.
    void KeyRead(uint8_t code) {
        const std::string lines = recording_.KeyRead(code);
        if (!lines.empty()) Add(lines);
    }
    // StartAfresh drops the game kept: a new one begins.
    void StartAfresh() {
        recording_.StartAfresh();
        Restart();
    }
    // Length: how much the store holds, a place to cut it back to.
    virtual size_t Length() const = 0;
    // CutTo takes the game back to where it stood when the store's Length
    // was `length`, earlier in this game, at a wait for a new move (so no 0
    // of an arrow was held there).
    void CutTo(size_t length) {
        recording_.StartAfresh();
        Cut(length);
    }
    // HoldOnly makes the store hold these keys of a game alone: a takeback
    // to a point the store has no Length of (a game read back), after
    // `inputs` of the inputs read back, when known. A store that can cuts
    // what it holds there, as it was written.
    void HoldOnly(const std::vector<uint8_t>& keys, size_t inputs = SIZE_MAX) {
        recording_.StartAfresh();
        if (inputs != SIZE_MAX && CutAtInput(inputs)) return;
        std::string lines;
        for (uint8_t code : keys) lines += recording_.KeyRead(code);
        Replace(lines);
    }
    // MovePlayed: a move has been played in this game (told at the game's
    // next read).
    virtual void MovePlayed() {}
    // GameBefore: for a new game before its first move, the game before it
    // (which the store then keeps again), to be replayed; none: nullptr.
    virtual InputSource* GameBefore() { return nullptr; }
    // HasGameBefore: GameBefore would give a game.
    virtual bool HasGameBefore() const { return false; }
    // TakeProblem gives, once, why the game could no longer be kept; nothing
    // is kept after that.
    virtual bool TakeProblem(std::string& problem) = 0;

  protected:
    // Add keeps the recording's next lines (never empty).
    virtual void Add(const std::string& lines) = 0;
    // Restart empties the store for a new game.
    virtual void Restart() = 0;
    // Cut keeps the first `length` bytes of what the store holds.
    virtual void Cut(size_t length) = 0;
    // Replace makes the store hold a game of these lines alone (maybe none).
    virtual void Replace(const std::string& lines) = 0;
    // CutAtInput keeps what the store holds up to the end of its `inputs`-th
    // input, when it still holds the game read back; false when it cannot.
    virtual bool CutAtInput(size_t /*inputs*/) { return false; }
    // GoOn: what the store holds is a game read back; a 0 held is none of it.
    void GoOn() { recording_.StartAfresh(); }

  private:
    RecordingWriter recording_;
};
