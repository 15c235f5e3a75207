// GameStore: where a session keeps the game being played, as a recording
// (script/recording.h): torvel's file (--record, --continue), the page's
// storage. The recording's rules are the store's base, said once; a store
// only keeps the text.
#pragma once

#include <cstdint>
#include <string>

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
    // TakeProblem gives, once, why the game could no longer be kept; nothing
    // is kept after that.
    virtual bool TakeProblem(std::string& problem) = 0;

  protected:
    // Add keeps the recording's next lines (never empty).
    virtual void Add(const std::string& lines) = 0;
    // Restart empties the store for a new game.
    virtual void Restart() = 0;
    // GoOn: what the store holds is a game read back; a 0 held is none of it.
    void GoOn() { recording_.StartAfresh(); }

  private:
    RecordingWriter recording_;
};
