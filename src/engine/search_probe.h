// A seam for tests of the search: each ply reports every move it has tried,
// in the order tried, together with the value the move got. Null in the game,
// where it costs one test of a pointer per tried move.
#pragma once

#include "state/position.h"

struct TriedMove {
    int Ply;   // 1 the Black root move, 2 the White reply, 3 the Black pawn follow-up
    int Slot;  // the moving piece's slot in its side's table
    int FromX, FromY, ToX, ToY;
    bool Capture;
    Real Value;  // ReplyBest (ply 1), FollowUpBest (ply 2) or EvalScore (ply 3)
    // False for a follow-up passed over without Evaluate, as one that could
    // no longer be accepted (its Value is then 0).
    bool Evaluated;
};

extern void (*TriedMoveProbe)(const TriedMove& move);
