// Position evaluation: SearchPieces scored from Black's side into EvalScore.
#pragma once

// Evaluate scores SearchPieces: Black's material and positional terms minus
// White's. Leaves Board showing SearchPieces.
void Evaluate();

// Number of Evaluate calls since the program started: instrumentation for
// benchmarks only, not part of the game's state (ResetProgramState keeps it).
extern unsigned long long EvaluateCalls;
