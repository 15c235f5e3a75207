/*
 * Checks a piece table for entries that break its layout, and compares, prints and builds such
 * tables. CheckGamePieces returns the first fault it finds as text, or an empty string when there
 * is none. It takes the kind of each slot from SlotKind, as InitialPieces does, so the two agree
 * on which piece a slot holds.
 */
#include "soak/position_checks.h"

#include <cstdio>
#include <cstring>

#include "soak/game_rules.h"

namespace {

// The format must take a string and then four ints: side, slot, X, Y and kind. A text too long for
// the buffer is cut to fit.
std::string Fault(const char* format, int side, int slot, const PieceRecord& r) {
    char text[160];
    std::snprintf(text, sizeof text, format, side == WhiteSide ? "White" : "Black", slot, r.X, r.Y,
                  r.Kind);
    return text;
}

bool OnBoard(int x, int y) {
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

}  // namespace

std::string CheckGamePieces(const PieceTable& pieces) {
    int owner[9][9] = {};  // side * 100 + slot of the live piece on each square
    for (int side = 1; side <= 2; ++side) {
        for (int slot : {0, 17}) {
            const PieceRecord& r = pieces[side][slot];
            if (r.X != 0 || r.Y != 0 || r.Kind != 0)
                return Fault("%s slot %d holds (%d, %d, kind %d) but never holds a piece", side,
                             slot, r);
        }
        for (int slot = 1; slot <= 16; ++slot) {
            const PieceRecord& r = pieces[side][slot];
            if (r.Kind == Captured) {
                // A capture through ApplyMove changes Kind and X only, so the rank the piece was
                // taken on must still be there.
                if (r.X != -1 || !(r.Y >= 1 && r.Y <= 8))
                    return Fault("%s slot %d is captured but holds (%d, %d, kind %d)", side, slot,
                                 r);
                continue;
            }
            if (r.Kind != SlotKind(slot))
                return Fault("%s slot %d holds (%d, %d) with kind %d, not its own kind", side, slot,
                             r);
            if (!OnBoard(r.X, r.Y))
                return Fault("%s slot %d is live but off the board at (%d, %d), kind %d", side,
                             slot, r);
            // The index is in range only because of the board test above. Side 2, slot 5 is stored
            // as 205, which the message splits again; 0 means a free square, as sides start at 1.
            int& here = owner[r.X][r.Y];
            if (here != 0) {
                char text[160];
                std::snprintf(text, sizeof text, "%s slot %d and %s slot %d both stand on (%d, %d)",
                              here / 100 == WhiteSide ? "White" : "Black", here % 100,
                              side == WhiteSide ? "White" : "Black", slot, r.X, r.Y);
                return text;
            }
            here = side * 100 + slot;
        }
    }
    return {};
}

bool SameTable(const PieceTable& a, const PieceTable& b) {
    for (int side = 0; side <= 2; ++side) {
        for (int slot = 0; slot <= 17; ++slot) {
            // Row 0 and slots 0 and 17 are compared too, so a stray write outside the pieces also
            // counts as a difference.
            const PieceRecord &p = a[side][slot], &q = b[side][slot];
            if (p.X != q.X || p.Y != q.Y || p.Kind != q.Kind) return false;
        }
    }
    return true;
}

std::string DescribeTable(const PieceTable& pieces) {
    static const char Letters[] = "?PNRBQK";
    std::string text;
    for (int side = 1; side <= 2; ++side) {
        text += side == WhiteSide ? "White:" : " Black:";
        for (int slot = 1; slot <= 16; ++slot) {
            const PieceRecord& r = pieces[side][slot];
            char one[32];
            // Kind 6 in slot 13 at (5, 1) prints as 13=Ke1. Captured pieces are left out, and
            // anything else shows its raw numbers.
            if (r.Kind >= 1 && r.Kind <= 6 && OnBoard(r.X, r.Y))
                std::snprintf(one, sizeof one, " %d=%c%c%d", slot, Letters[r.Kind], 'a' + r.X - 1,
                              r.Y);
            else if (r.Kind == Captured)
                continue;
            else
                std::snprintf(one, sizeof one, " %d=(%d,%d,%d)", slot, r.X, r.Y, r.Kind);
            text += one;
        }
    }
    return text;
}

PieceTable InitialPieces() {
    PieceTable pieces;
    // This also zeroes slots 0 and 17, which the loop below skips and CheckGamePieces requires to
    // be zero.
    std::memset(&pieces, 0, sizeof pieces);
    for (int side = 1; side <= 2; ++side) {
        for (int slot = 1; slot <= 16; ++slot) {
            PieceRecord& r = pieces[side][slot];
            r.Kind = SlotKind(slot);
            // Slots 9 to 16 start again at file 1, so slot 13, the king, gets X 5.
            r.X = static_cast<int16_t>(slot <= 8 ? slot : slot - 8);
            if (side == WhiteSide)
                r.Y = slot <= 8 ? 2 : 1;
            else
                r.Y = slot <= 8 ? 7 : 8;
        }
    }
    return pieces;
}
