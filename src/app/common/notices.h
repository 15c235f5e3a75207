// GameNotices: what the player is told of the game beside its screen (the
// window's title, the page's notice line). A refusal is on the game's screen
// only while its tone sounds, too short to read, so it is repeated there for
// a few seconds, or until the next move is played; a taken king is told until
// a new game, since the game itself goes on as if nothing had happened.
#pragma once

// NoticeBoard: where the notices show. The standing notice stays until the
// next one ("": none); a brief notice shows over it for `ms` milliseconds
// ("": the brief one goes).
class NoticeBoard {
  public:
    virtual ~NoticeBoard() = default;
    virtual void ShowNotice(const char* text) = 0;
    virtual void FlashNotice(const char* text, int ms) = 0;
};

// KingsTaken tells which kings the game position has lost: 1 White's, 2
// Black's, 3 both, 0 none.
int KingsTaken();

class GameNotices {
  public:
    static constexpr int RefusalMs = 3000;  // how long a refusal stays at most

    explicit GameNotices(NoticeBoard& shown) : shown_(shown) {}

    // TextDrawn looks at each text the game draws for a refusal.
    void TextDrawn(int colour, const char* text);
    // Look compares the kings in the game position with what is shown, and
    // ends a refusal's notice once a move has been played since.
    void Look();
    // NewGame takes every notice away.
    void NewGame();

  private:
    NoticeBoard& shown_;
    int kingsTaken_ = 0;      // as shown: 1 White's king, 2 Black's, 3 both
    int refusedAtMove_ = -1;  // the move number when a refusal was shown; -1: none shown
};
