// The game's notices, read from its screen texts and its position.
#include "app/notices.h"

#include <cstring>

#include "platform/graphics.h"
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

void GameNotices::TextDrawn(int colour, const char* text) {
    // Drawn again in the background colour, a text is being erased.
    if (colour == Black) return;
    if (std::strcmp(text, "Illegal Move") == 0 || std::strcmp(text, "Cant Take your Own") == 0) {
        shown_.FlashNotice(text, RefusalMs);
    }
}

void GameNotices::Look() {
    const int taken = (KingTaken(WhiteSide) ? 1 : 0) | (KingTaken(BlackSide) ? 2 : 0);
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
    shown_.ShowNotice("");
    shown_.FlashNotice("", 0);
}
