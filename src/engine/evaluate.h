// Position evaluation: SearchPieces scored from Black's side into EvalScore.
//
// EvaluateByRules (evaluate_rules.cpp) is the evaluation as the rules read,
// and its definition; Evaluate (evaluate_fast.cpp) is the same function made
// fast, the one the game calls: the same three doubles to the last bit,
// which a test checks on many thousands of tables.
#pragma once

#include <cstdint>

#include "state/position.h"

// Evaluate scores SearchPieces: Black's material and positional terms minus
// White's, into BlackScore, WhiteScore and EvalScore. Leaves Board showing
// SearchPieces.
void Evaluate();
void EvaluateByRules();

// CountedPosition: what Evaluate reads of a position, each side's squares by
// kind and its material, known without a Board (evaluate_fast.cpp): the
// search scores the positions a move or two away from one it has looked at
// by changing a square or two of the sets.
struct CountedPosition {
    bool Counted;                       // the pieces stand one to a square, on the board
    uint64_t Black[8], White[8];        // each side's squares by kind, bit (X - 1) * 8 + (Y - 1)
    Real BlackMaterial, WhiteMaterial;  // added up slot by slot, as Evaluate adds them
};
// CountPosition takes the sets and materials of `table`.
void CountPosition(const PieceTable& table, CountedPosition& position);
// CountMove moves the piece of `side` and `kind` from (fromX, fromY) to
// (toX, toY) in the sets, taking the other side's piece of kind takenKind
// there (0: none). The materials are the caller's to set (MaterialWithout).
void CountMove(CountedPosition& position, int side, int kind, int fromX, int fromY, int toX,
               int toY, int takenKind);
// ScoreCounted leaves in BlackScore, WhiteScore and EvalScore the doubles
// Evaluate gives the position, and counts the call in EvaluateCalls; false,
// with nothing written, where its shortcut does not give them (pieces not
// one to a square, a total that leaves its binade, a term halfway between
// two units): Evaluate must then be called.
bool ScoreCounted(const CountedPosition& position);
// ScoreCountedMove is ScoreCounted of `position` after CountMove(position,
// side, kind, ...) with the other side's material then takenSideMaterial
// where a piece is taken, leaving `position` as it is.
bool ScoreCountedMove(const CountedPosition& position, int side, int kind, int fromX, int fromY,
                      int toX, int toY, int takenKind, Real takenSideMaterial);
// MaterialWithout: the material of `side` in `table` with the piece of
// slot `taken` left out (0: none), added up as Evaluate adds it.
Real MaterialWithout(const PieceTable& table, int side, int taken);

// PositionalTermsByRules: `total` with the positional terms of `side`'s pieces
// added, slot by slot, one by one, reading Board (which must show
// SearchPieces). The fast version falls back on it where its shortcut does
// not give the same double.
Real PositionalTermsByRules(int side, Real total);

// Number of Evaluate calls since the program started: instrumentation for
// benchmarks only, not part of the game's state (ResetProgramState keeps it).
extern unsigned long long EvaluateCalls;
