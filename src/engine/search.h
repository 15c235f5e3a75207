// The computer's three-ply search and its move.
#pragma once

// SearchThirdPly tries Black's pawn follow-ups in SearchPieces; result in FollowUpBest.
void SearchThirdPly();
// SearchReplies tries every White reply in SearchPieces; result in ReplyBest.
void SearchReplies();
// ComputerMove is the computer's whole turn: show White's move, search, play Black's.
void ComputerMove();
