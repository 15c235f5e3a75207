// The game's notices, read from its screen texts and its position.
#include "app/common/notices.h"

#include <cstring>
#include <initializer_list>

#include "platform/graphics.h"
#include "screen/layout.h"
#include "state/position.h"

namespace {

// KingTaken: the side's king has been captured. A piece keeps its slot for
// the whole game, and a captured one has Kind -1.
bool KingTaken(int side) {
    for (int file = 1; file <= 8; ++file) {
        if (BackRankKinds[file] == King) return GamePieces[side][8 + file].Kind == Captured;
    }
    return false;
}

}  // namespace

int KingsTaken() {
    return (KingTaken(WhiteSide) ? 1 : 0) | (KingTaken(BlackSide) ? 2 : 0);
}

void GameNotices::TextDrawn(int colour, const char* text) {
    // Drawn again in the background colour, a text is being erased.
    if (colour == Black) return;
    for (const PanelMessage& refusal : {OwnPieceMessage, IllegalMoveMessage}) {
        if (std::strcmp(text, refusal.Text) != 0) continue;
        shown_.FlashNotice(text, RefusalMs);
        refusedAtMove_ = MoveNumber;
    }
}

void GameNotices::Look() {
    if (refusedAtMove_ >= 0 && MoveNumber != refusedAtMove_) {
        refusedAtMove_ = -1;
        shown_.FlashNotice("", 0);
    }
    const int taken = KingsTaken();
    if (taken == kingsTaken_) return;
    kingsTaken_ = taken;
    static const char* const Texts[] = {
        "",
        "your king has been taken (F2: new game)",
        "Black's king has been taken (F2: new game)",
        "both kings have been taken (F2: new game)",
    };
    shown_.ShowNotice(Texts[taken]);
}

void GameNotices::NewGame() {
    kingsTaken_ = 0;
    refusedAtMove_ = -1;
    shown_.ShowNotice("");
    shown_.FlashNotice("", 0);
}
