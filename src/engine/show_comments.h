// The panel refresh of the root search.
#pragma once

// ShowComments is called by the root search each time it records a better
// Black move in BestLine[1]: RootBest becomes ReplyBest, the game position is
// scored into EvalScore for "Value:" (on SearchPieces, borrowed through
// FollowUpSave and put back), and the panel is drawn anew (DrawComments).
// Board is left showing the game position.
void ShowComments();
