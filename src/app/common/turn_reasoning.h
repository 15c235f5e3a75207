// The computer's reasoning in a turn: every Black move its root search
// weighed, in the order weighed, with the value the search compared (the
// value after White's best reply and Black's best pawn follow-up), that reply
// and follow-up, and the move chosen. Heard from the search's probe, which
// changes nothing of what the search does, shows or logs; kept in fixed
// storage while the search runs.
#pragma once

#include <string>
#include <vector>

#include "state/position.h"

// A move of a side from one square to another.
struct WeighedStep {
    int Slot, FromX, FromY, ToX, ToY;
    bool Capture;
};

struct WeighedMove {
    WeighedStep Move;      // Black's candidate
    Real Value;            // ReplyBest as the root compared it
    bool HasReply;         // false when White had no reply (the value is then -1000)
    WeighedStep Reply;     // White's best reply: the first of the lowest value
    bool HasFollowUp;      // false when no pawn follow-up was accepted (value -300)
    WeighedStep FollowUp;  // Black's pawn follow-up behind the reply's value
};

struct TurnReasoning {
    int Turn;  // MoveNumber: the White move the turn answers
    std::vector<WeighedMove> Candidates;
    int Chosen;  // index in Candidates of the move played; -1 when Black had none
};

// ReasoningListener: while one is listening, every search of the root is
// heard; the caller marks where a turn starts and ends.
class ReasoningListener {
  public:
    ReasoningListener();
    ~ReasoningListener();
    ReasoningListener(const ReasoningListener&) = delete;
    ReasoningListener& operator=(const ReasoningListener&) = delete;

    // StartTurn forgets what was heard before; a search's reports come after it.
    void StartTurn();
    // EndTurn gives the turn heard since StartTurn, its chosen move the one
    // BestLine[1] now names (what the commit plays).
    TurnReasoning EndTurn() const;

    // For the search's probe.
    void Hear(int ply, const WeighedStep& step, Real value, bool evaluated);

  private:
    static constexpr int MostCandidates = 256;  // Black has at most 137 moves
    WeighedMove candidates_[MostCandidates];
    int count_ = 0;
    // The candidate being searched: its best reply so far, and the pawn
    // follow-up behind each reply as its third ply is heard.
    Real replyBest_ = 1000.0;
    bool hasReply_ = false, hasReplyFollowUp_ = false;
    WeighedStep reply_{}, replyFollowUp_{};
    Real followUpBest_ = -300.0;
    bool hasFollowUp_ = false;
    WeighedStep followUp_{};
};

// ReasoningJson writes a turn as one line of JSON: moves in coordinates,
// values as the panel prints them.
std::string ReasoningJson(const TurnReasoning& turn);
