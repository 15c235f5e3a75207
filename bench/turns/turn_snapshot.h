// TurnSnapshot: everything the computer's turn reads, taken at the moment
// ComputerMove starts, so that a benchmark can play the same turn again.
#pragma once

#include <cstdint>

#include "state/position.h"

struct SideRecords {
    PieceRecord Slots[16];  // slots 1..16
};

struct TurnSnapshot {
    const char* Name;
    SideRecords White, Black;  // GamePieces, White's move already played
    int16_t SelectedSlot, CursorX, CursorY;
    int16_t PlayerFromX, PlayerFromY;
    bool PlayerCaptured;
    int16_t MoveNumber;
    LineMove BestLine[3];  // entries 1..3 as the previous turn left them
    const char* WhiteMoveText;
    const char* BlackMoveText;
};

// The fixed set of turns the benchmarks play (turn_positions.cpp).
extern const TurnSnapshot BenchTurns[];
extern const int BenchTurnCount;
// The index in BenchTurns of the crowded middlegame the evaluation is timed on.
extern const int CrowdedMiddlegame;

// RestoreTurn puts back everything the turn reads or changes: GamePieces,
// the White move just played, MoveNumber, BestLine and the two move texts.
// The rest of the program-wide state is left as it is.
void RestoreTurn(const TurnSnapshot& turn);
