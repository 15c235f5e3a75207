// Narration: the game told in words to a player who cannot see the screen,
// as the page's live region and the desktop's speech say it: where the
// cursor rests and what stands there ("b2, white pawn", "e5, empty"), a
// piece chosen or given back, an Enter with nothing to choose, the
// computer's move with what it took ("Black: queen d8 takes pawn on h4"), a
// takeback ("took back your move e2 to e4 and the answer e7 to e6"), and on
// request the whole position. Every fact is read from the game's state at a
// wait for the player, never from the screen: the moves from how the
// pieces stood at the wait before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "state/position.h"

// NarrationSink: where the words go. An answer (a move, a takeback, the
// position) must be heard whole; a passing line (the cursor's square, a
// piece chosen) may be cut by the next.
class NarrationSink {
  public:
    virtual ~NarrationSink() = default;
    virtual void Speak(const std::string& text, bool answer) = 0;
};

// The words, each of the game as it stands.
std::string SquareName(int x, int y);  // "e4"
std::string CursorWords();             // "b2, white pawn"
std::string PositionWords();           // White's pieces, Black's, the choice
// A move between two waits, read from the pieces before and after.
struct NarratedMove {
    int Kind = 0;  // 0: none
    int FromX = 0, FromY = 0, ToX = 0, ToY = 0;
    int Took = 0;  // the kind taken, 0: none
};
// "Black: knight b8 to c6", "Black: queen d8 takes pawn on h4", "Black: no move".
std::string BlackMoveWords(const NarratedMove& move);

class Narrator {
  public:
    explicit Narrator(NarrationSink& sink) : sink_(sink) {}

    // InputRead: the game is given an input of the player's (not a replayed one).
    void InputRead(const PlayerInput& input);
    // GameWaits: the game waits for the player; says what changed since it
    // last waited.
    void GameWaits();
    // Forget: a new game; the next wait says where things stand.
    void Forget();
    // AskPosition says the whole position at once (the game waits).
    void AskPosition();
    // RepeatLast says the last answer again.
    void RepeatLast();

  private:
    struct Seen {
        PieceTable Pieces;
        int MoveNumber, CursorX, CursorY, Chosen;  // Chosen: the slot, 0: none
    };
    struct MovePair {
        NarratedMove White, Black;
    };
    void Say(const std::string& text, bool answer);
    static Seen Now();
    static NarratedMove Moved(const PieceTable& before, const PieceTable& after, int side);

    NarrationSink& sink_;
    bool haveSeen_ = false;
    Seen last_{};
    bool cursorKey_ = false, enter_ = false;
    std::vector<MovePair> moves_;  // the game's move pairs as it stands
    std::string lastAnswer_;
};
