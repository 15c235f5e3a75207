// Position evaluation: SearchPieces scored from Black's side into EvalScore.
//
// EvaluateByRules (evaluate_rules.cpp) is the evaluation as the rules read,
// and its definition; Evaluate (evaluate_fast.cpp) is the same function made
// fast, the one the game calls: the same three doubles to the last bit,
// which a test checks on many thousands of tables.
#pragma once

#include "state/position.h"

// Evaluate scores SearchPieces: Black's material and positional terms minus
// White's, into BlackScore, WhiteScore and EvalScore. Leaves Board showing
// SearchPieces.
void Evaluate();
void EvaluateByRules();

// PositionalTermsByRules: `total` with the positional terms of `side`'s pieces
// added, slot by slot, one by one, reading Board (which must show
// SearchPieces). The fast version falls back on it where its shortcut does
// not give the same double.
Real PositionalTermsByRules(int side, Real total);

// Number of Evaluate calls since the program started: instrumentation for
// benchmarks only, not part of the game's state (ResetProgramState keeps it).
extern unsigned long long EvaluateCalls;
