// The game as the xboard engine plays it: held in the game's own state
// (ProgramState), Black's moves chosen by the game's search, every position
// kept so that moves can be taken back.
#pragma once

#include <vector>

#include "backends/headless/headless_backend.h"
#include "state/position.h"
#include "xboard/position_fen.h"
#include "xboard/rule_moves.h"

// What the search found each time it recorded a better Black move, as the
// panel then shows it: the value ("Exp. Value:") and the expected line.
struct ThinkingLine {
    Real Value;
    RuleMove Line[3];  // Black's move, White's reply, Black's pawn follow-up
    long long Nodes;   // moves tried by the search so far this turn
};

class ThinkingWatcher {
  public:
    virtual ~ThinkingWatcher() = default;
    virtual void Improved(const ThinkingLine& line) = 0;
};

class EngineGame {
  public:
    // The game's graphics run on a backend of the engine's own, which is
    // never shown, reads no key and waits no time.
    EngineGame();
    ~EngineGame();
    EngineGame(const EngineGame&) = delete;
    EngineGame& operator=(const EngineGame&) = delete;

    // NewGame sets up the starting position as start-up does, White to move.
    void NewGame();
    // SetPosition sets up a position read from FEN.
    void SetPosition(const FenPosition& position);

    int SideToMove() const { return sideToMove_; }
    // Moves played since the last new game or position, each of which can be taken back.
    int MovesPlayed() const { return static_cast<int>(history_.size()); }

    // Play plays a move of the side to move, found among its moves by the
    // rules; false (and nothing changed) when it is not one of them.
    bool Play(const Coordinates& where, RuleMove& played);
    // PlayBlackTurn runs the computer's search on the position, Black to move,
    // and plays the move it chose; `watcher`, when given, hears of every
    // improvement. False when Black has no move at all.
    bool PlayBlackTurn(RuleMove& played, ThinkingWatcher* watcher);
    // TakeBack takes back the last move; false when there is none.
    bool TakeBack();
    // TookKing: whether the last move played took a king.
    bool TookKing() const { return tookKing_; }

  private:
    void Record();
    void SwapSides();
    void PlayRecorded(const RuleMove& move);

    struct Kept {
        ProgramState State;
        int SideToMove;
    };
    HeadlessBackend machine_;
    std::vector<Kept> history_;
    int sideToMove_ = WhiteSide;
    bool tookKing_ = false;
};
