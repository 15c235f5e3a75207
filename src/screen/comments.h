// The COMMENTS panel's variable part and the move notation of every move text.
#pragma once

#include <cstdint>

#include "state/position.h"

// DrawComments redraws the expected line (BestLine[1..3]), "Exp. Value:"
// (RootBest), "Value:" (EvalScore) and "Perfect Move:" (BestLine[1]). It
// leaves the drawing colour at 12, the empty fill pattern with colour 7 and
// the triplex font at size 2.
void DrawComments();
// Between HoldComments and ReleaseComments (one search of the computer),
// DrawComments tells the observer of its texts as it always does but leaves
// the drawing of the panel to ReleaseComments, which draws its last state:
// the screen ends as drawing every state would leave it.
void HoldComments();
void ReleaseComments();

// The six-character move text: piece letter, origin, ":" or "-", destination.
// A kind outside 1..6 gets the pawn's blank letter.
void BuildMoveText(ShortText& out, int kind, int fromX, int fromY, int toX, int toY, bool capture);
// The numbered move line of "White:" and "Black:": MoveNumber, ". " (or "."
// for a capture), then the move text.
void BuildMoveLine(ShortText& out, int kind, int fromX, int fromY, int toX, int toY, bool capture);
