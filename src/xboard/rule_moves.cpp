// The moves of a position by the game's own rules.
#include "xboard/rule_moves.h"

#include "engine/piece_moves.h"
#include "play/player_move.h"

// Lists each side's moves from GamePieces, plays one back into it, and converts moves to and from
// coordinate text. White's come from trying every square with WhiteMoveAllowed, Black's from the
// destinations BlackRootMoves hands over. A RuleMove names slots, so it holds only for the
// position it was listed in, and the list must be made anew after each PlayMove. FindMove makes
// that list itself.
std::vector<RuleMove> WhiteMoves() {
    std::vector<RuleMove> moves;
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord piece = GamePieces[WhiteSide][slot];
        if (piece.Kind == Captured) continue;
        for (int x = 1; x <= 8; ++x) {
            for (int y = 1; y <= 8; ++y) {
                if (!WhiteMoveAllowed(slot, x, y)) continue;
                // A result of 17 or more means no Black piece stands there; CapturedSlot then
                // names no slot and must not be used.
                const int taken = FindGameSlot(BlackSide, x, y);
                moves.push_back({WhiteSide, slot, piece.X, piece.Y, x, y, taken < 17, taken});
            }
        }
    }
    BuildGameBoard();
    return moves;
}

std::vector<RuleMove> BlackMoves() {
    std::vector<RuleMove> moves;
    BuildGameBoard();
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord piece = GamePieces[BlackSide][slot];
        if (piece.Kind == Captured) continue;
        BlackRootMoves(piece.Kind, piece.X, piece.Y, [&](int x, int y) {
            const int taken = FindGameSlot(WhiteSide, x, y);
            moves.push_back({BlackSide, slot, piece.X, piece.Y, x, y, taken < 17, taken});
        });
    }
    return moves;
}

std::vector<RuleMove> MovesOf(int side) {
    return side == WhiteSide ? WhiteMoves() : BlackMoves();
}

// The move is not checked against the rules, and the captured piece's kind and file are lost, so a
// caller who wants to go back must save GamePieces first. The sides are 1 and 2, so 3 - Side is
// the opponent.
void PlayMove(const RuleMove& move) {
    if (move.Capture) {
        PieceRecord& taken = GamePieces[3 - move.Side][move.CapturedSlot];
        taken.Kind = Captured;
        taken.X = -1;
    }
    PieceRecord& mover = GamePieces[move.Side][move.Slot];
    mover.X = static_cast<int16_t>(move.ToX);
    mover.Y = static_cast<int16_t>(move.ToY);
}

std::string SquareText(int x, int y) {
    // x and y must be 1 to 8: (5, 2) gives "e2".
    return {static_cast<char>('a' + x - 1), static_cast<char>('0' + y)};
}

std::string MoveText(const RuleMove& move) {
    return SquareText(move.FromX, move.FromY) + SquareText(move.ToX, move.ToY);
}

bool ReadCoordinates(std::string_view text, Coordinates& out) {
    if (text.size() != 4 && text.size() != 5) return false;
    // Both readers return 0 for a character out of range, capitals included; `out` is therefore
    // written even when the text is then refused.
    auto file = [](char c) { return c >= 'a' && c <= 'h' ? c - 'a' + 1 : 0; };
    auto rank = [](char c) { return c >= '1' && c <= '8' ? c - '0' : 0; };
    out = {file(text[0]), rank(text[1]), file(text[2]), rank(text[3]),
           text.size() == 5 ? text[4] : '\0'};
    if (out.FromX == 0 || out.FromY == 0 || out.ToX == 0 || out.ToY == 0) return false;
    return out.Promotion == '\0' || (out.Promotion >= 'a' && out.Promotion <= 'z');
}

bool FindMove(int side, const Coordinates& where, RuleMove& out) {
    for (const RuleMove& move : MovesOf(side)) {
        // Promotion is not compared, so "e7e8q" finds the same move as "e7e8". `out` changes only
        // on a match.
        if (move.FromX == where.FromX && move.FromY == where.FromY && move.ToX == where.ToX &&
            move.ToY == where.ToY) {
            out = move;
            return true;
        }
    }
    return false;
}
