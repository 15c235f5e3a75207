// Position evaluation: SearchPieces scored from Black's side into EvalScore.
#pragma once

// Evaluate scores SearchPieces: Black's material and positional terms minus
// White's. Leaves Board showing SearchPieces.
void Evaluate();
