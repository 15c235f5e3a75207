// SessionCheck: games played through the session as the window and the page
// play them — keys, clicks, takebacks and new games — with the game kept in
// a store. At checkpoints (after each takeback, before each new game, at the
// end) the screen, the drawing settings and the game's state are noted with
// what the store held; afterwards each store is replayed from start-up on a
// plain runner, which must come to exactly what was noted. A takeback that
// puts back a wrong copy or the wrong keys, or a store that holds other keys
// than the game read, shows as a difference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

// The inputs of a session's game.
using SessionInputs = std::vector<PlayerInput>;

// InputPlan: where a checked game's inputs come from.
struct InputPlan {
    // Given: these inputs, in order (a fuzzer's); else chosen as the game
    // asks, seeded: mostly a White piece clicked and then a square near it
    // (moves and refusals), arrows and Enter, now and then a takeback and,
    // rarely, a new game; never Esc.
    const SessionInputs* Given = nullptr;
    uint64_t Seed = 1;
    size_t Count = 600;  // how many to choose
    // ReadBack: the game is first played for a third of its inputs, then
    // read back from its store and replayed as a game to go on with (the
    // window's --continue, the page's reload), then played on.
    bool ReadBack = false;
};

// SessionInputsFromBytes: one input a byte (a fuzzer's): 0..63 a click on
// that square, 64..71 an arrow or Enter, 72..79 a takeback, 80 a new game,
// others the key code itself but Esc.
SessionInputs SessionInputsFromBytes(const uint8_t* data, size_t size);

struct SessionCheckStats {
    long long Inputs = 0, Checkpoints = 0, TakeBacks = 0, NewGames = 0;
    long long DeepestMoves = 0;  // the most moves of a game at a checkpoint
};

// CheckSessionGame plays the plan's inputs through a session from start-up
// and checks every checkpoint; "" or the first fault. `played` gets the
// inputs given.
std::string CheckSessionGame(const InputPlan& plan, SessionInputs& played,
                             SessionCheckStats& stats);

// FormatSessionScript writes the inputs as a key script (new games as a
// comment, which the runner cannot play), to replay a fault by hand.
std::string FormatSessionScript(const SessionInputs& inputs);
