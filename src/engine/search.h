// The computer's three-ply search.
#pragma once

// SearchThirdPly tries Black's pawn follow-ups in SearchPieces; result in FollowUpBest.
void SearchThirdPly();
// SearchReplies tries every White reply in SearchPieces; result in ReplyBest.
void SearchReplies();
// SearchRoot tries every Black move of GamePieces and leaves the one to play
// in BestLine[1], showing each improvement in the panel (ShowComments). A
// turn in which no candidate beats -125.0 plays its first candidate of the
// highest value all the same, shown in the panel too. False when Black has
// no move at all.
bool SearchRoot();
