// ShowComments: the root search's new best line shown in the panel.
#include "engine/show_comments.h"

#include "engine/evaluate.h"
#include "screen/comments.h"
#include "state/position.h"

void ShowComments() {
    RootBest = ReplyBest;
    FollowUpSave = SearchPieces;
    SearchPieces = GamePieces;
    Evaluate();
    SearchPieces = FollowUpSave;
    DrawComments();
}
