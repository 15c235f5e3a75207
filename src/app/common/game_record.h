// GameRecord: the game as data, kept by the session from the game's state at
// each of its waits for a new move (start-up, then after each move pair):
// the position there, and for each pair White's move and Black's answer
// (piece, origin, destination, what was taken) with the computer's comments
// as the panel showed them when it played. Everything said of the game
// beside its screen (the move list, --moves, the news, the notices, PGN and
// FEN) reads it; nothing of it is read back from the screen.
//
// A position is 64 board codes, a1 b1 ... h8 by ranks from White's side
// (square (x, y) is Squares[8 * (y - 1) + x - 1]): 0 empty, the kind for a
// White piece, the kind + 10 for a Black one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/common/turn_reasoning.h"
#include "state/position.h"

struct RecordedPosition {
    uint8_t Squares[64];
    uint8_t At(int x, int y) const { return Squares[8 * (y - 1) + x - 1]; }
    uint8_t& At(int x, int y) { return Squares[8 * (y - 1) + x - 1]; }
    bool operator==(const RecordedPosition&) const = default;
};

// RecordedMove: one side's move as the game played it. Kind 0: no move (the
// computer had none). Capture is the game's own flag; Taken the kind taken
// (0: none).
struct RecordedMove {
    int8_t Kind = 0;
    int8_t FromX = 0, FromY = 0, ToX = 0, ToY = 0;
    int8_t Taken = 0;
    bool Capture = false;
    bool Played() const { return Kind != 0; }
    bool operator==(const RecordedMove&) const = default;
};

// RecordedComments: the panel's comments when the computer played its move:
// its expected line (its move, White's reply, its follow-up) in the panel's
// notation, "Value:" and "Exp. Value:".
// Each is held to its size: a move text has six characters, a value eight
// at most (-1000.00).
struct RecordedComments {
    char Line[3][8];
    char Value[16];
    char ExpValue[16];
};

struct MovePair {
    RecordedMove White, Black;
    RecordedComments Comments{};  // when Black moved
};

class GameRecord {
  public:
    // Start begins the record of a game at its start-up, from the game's
    // position now.
    void Start();
    // MovePlayed records the pair just played, from the game's state at its
    // first wait after it.
    void MovePlayed();
    // CutTo keeps the first `moves` pairs: the game is taken back there.
    void CutTo(size_t moves);
    void Clear();

    bool Started() const { return !positions_.empty(); }
    size_t Moves() const { return pairs_.size(); }
    const MovePair& Pair(size_t index) const { return pairs_[index]; }
    // The position after `moves` pairs (0: at start-up).
    const RecordedPosition& PositionAfter(size_t moves) const { return positions_[moves]; }
    // TakeUntouched: how many pairs have stayed as they were since the last
    // call (a takeback changes those after its mark), for a list that shows
    // them to redraw no more than it must.
    size_t TakeUntouched() {
        const size_t untouched = untouched_;
        untouched_ = pairs_.size();
        return untouched;
    }
    // A king taken so far, by side (WhiteSide: White's king).
    bool KingTaken(int side) const;
    // KeepReasoning keeps what the computer weighed in the turn of pair
    // `index` (the session does when asked to, heard from the search);
    // Reasoning gives it, nullptr when none was kept.
    void KeepReasoning(size_t index, TurnReasoning reasoning);
    const TurnReasoning* Reasoning(size_t index) const;

    // PositionOf the game's pieces now.
    static RecordedPosition PositionOf(const PieceTable& pieces);

  private:
    std::vector<RecordedPosition> positions_;  // positions_[n]: after n pairs
    std::vector<MovePair> pairs_;
    std::vector<TurnReasoning> reasoning_;  // reasoning_[n]: pair n's turn, where kept
    size_t untouched_ = 0;
};
