// GameNotices: what the window's title says of the game. A refusal is on the
// game's screen only while its tone sounds, too short to read, so it is
// repeated there for a few seconds; a taken king is told until a new game,
// since the game itself goes on as if nothing had happened.
#pragma once

#include "platform/backend.h"

class GameNotices {
  public:
    static constexpr int RefusalMs = 3000;  // how long a refusal stays

    // `shown` is the backend whose notices show them.
    explicit GameNotices(Backend& shown) : shown_(shown) {}

    // TextDrawn looks at each text the game draws for a refusal.
    void TextDrawn(int colour, const char* text);
    // Look compares the kings in the game position with what is shown.
    void Look();
    // NewGame takes every notice away.
    void NewGame();

  private:
    Backend& shown_;
    int kingsTaken_ = 0;  // as shown: 1 White's king, 2 Black's, 3 both
};
