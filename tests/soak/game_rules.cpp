/*
 * Works out moves from a piece table alone. The move queries first turn the table into a
 * SquareMap, so that the rules look squares up instead of searching the pieces. For White,
 * LegalWhiteMoves puts every square to JudgeWhiteMove; for Black, BlackCandidates generates
 * targets, and Offer filters and records them. No rule asks whether a king is attacked. ApplyMove
 * changes the table in place, so a move list made before it no longer describes the position.
 */
#include "soak/game_rules.h"

#include <cstdlib>

namespace {

bool OnBoard(int x, int y) {
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

int SideAt(const SquareMap& map, int x, int y) {
    return OnBoard(x, y) ? map.Side[x][y] : -1;
}

// PathClear: no piece of either side strictly between the two squares of a
// straight or diagonal line.
bool PathClear(const SquareMap& map, int fromX, int fromY, int toX, int toY) {
    int sx = (toX > fromX) - (toX < fromX);
    int sy = (toY > fromY) - (toY < fromY);
    // The target is left out, so it may hold a piece to take: from a1 to a4 only a2 and a3 are
    // looked at. The walk ends only on a piece or exactly on the target, which is why both callers
    // test the shape of the move first.
    for (int x = fromX + sx, y = fromY + sy; x != toX || y != toY; x += sx, y += sy) {
        if (map.Side[x][y] != 0) return false;
    }
    return true;
}

bool RookRule(const SquareMap& map, int x, int y, int toX, int toY) {
    return (x == toX || y == toY) && PathClear(map, x, y, toX, toY);
}

bool BishopRule(const SquareMap& map, int x, int y, int toX, int toY) {
    return std::abs(toX - x) == std::abs(toY - y) && PathClear(map, x, y, toX, toY);
}

// Offer: a Black candidate onto (tx, ty) when the square is on the board and
// not Black; `emptyOnly`/`whiteOnly` narrow it as the pawn table does.
// Returns whether a walk may go on past the square.
bool Offer(const PieceTable& pieces, const SquareMap& map, int slot, int tx, int ty, bool emptyOnly,
           bool whiteOnly, std::vector<RuleMove>& out) {
    int side = SideAt(map, tx, ty);
    if (side < 0 || side == BlackSide) return false;
    if (side == 0 && whiteOnly) return false;
    if (side == WhiteSide && emptyOnly) return false;
    const PieceRecord& r = pieces[BlackSide][slot];
    RuleMove m{slot, r.X, r.Y, tx, ty, side == WhiteSide, side == WhiteSide ? map.Slot[tx][ty] : 0};
    out.push_back(m);
    return side == 0;
}

}  // namespace

int16_t SlotKind(int slot) {
    // Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook on files a..h.
    static constexpr int16_t BackRank[9] = {0,    Rook,   Knight, Bishop, Queen,
                                            King, Bishop, Knight, Rook};
    // Entry 0 of the table is a filler, so slot 12 reads entry 4, the queen. The slot must be in
    // 1..16.
    return slot <= 8 ? Pawn : BackRank[slot - 8];
}

SquareMap MapSquares(const PieceTable& pieces) {
    SquareMap map{};
    for (int side = 1; side <= 2; ++side) {
        for (int slot = 1; slot <= 16; ++slot) {
            const PieceRecord& r = pieces[side][slot];
            // Captured pieces stand on no square and are left out. The board test guards the
            // index, and if two pieces share a square the one read later wins.
            if (r.Kind >= 1 && r.Kind <= 6 && OnBoard(r.X, r.Y)) {
                map.Side[r.X][r.Y] = static_cast<int8_t>(side);
                map.Slot[r.X][r.Y] = static_cast<int8_t>(slot);
            }
        }
    }
    return map;
}

WhiteVerdict JudgeWhiteMove(const PieceTable& pieces, int slot, int toX, int toY) {
    const SquareMap map = MapSquares(pieces);
    // Comes before the piece's own rule, which would let a king stay where it is: dx and dy of 0
    // pass the king's test.
    if (SideAt(map, toX, toY) == WhiteSide) return WhiteVerdict::OwnPiece;
    const PieceRecord& r = pieces[WhiteSide][slot];
    const int x = r.X, y = r.Y, dx = toX - x, dy = toY - y;
    bool legal = false;
    switch (r.Kind) {
        case Pawn:
            // Three ways to move: a step onto an empty square, a double step from rank 2 with
            // ranks 3 and 4 of the file empty, or a diagonal capture. The target indexes the map
            // directly, so it must be on the board.
            legal = (dx == 0 && dy == 1 && map.Side[toX][toY] == 0) ||
                    (dx == 0 && dy == 2 && y == 2 && map.Side[x][3] == 0 && map.Side[x][4] == 0) ||
                    (std::abs(dx) == 1 && dy == 1 && map.Side[toX][toY] == BlackSide);
            break;
        case Knight:
            legal = (std::abs(dx) == 2 && std::abs(dy) == 1) ||
                    (std::abs(dx) == 1 && std::abs(dy) == 2);
            break;
        case Rook:
            legal = RookRule(map, x, y, toX, toY);
            break;
        case Bishop:
            legal = BishopRule(map, x, y, toX, toY);
            break;
        case Queen:
            legal = RookRule(map, x, y, toX, toY) || BishopRule(map, x, y, toX, toY);
            break;
        case King:
            legal = std::abs(dx) <= 1 && std::abs(dy) <= 1;
            break;
        default:
            break;
    }
    return legal ? WhiteVerdict::Legal : WhiteVerdict::Illegal;
}

std::vector<RuleMove> LegalWhiteMoves(const PieceTable& pieces) {
    std::vector<RuleMove> moves;
    const SquareMap map = MapSquares(pieces);
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord& r = pieces[WhiteSide][slot];
        if (r.Kind < 1 || r.Kind > 6) continue;
        for (int x = 1; x <= 8; ++x) {
            for (int y = 1; y <= 8; ++y) {
                if (JudgeWhiteMove(pieces, slot, x, y) != WhiteVerdict::Legal) continue;
                bool capture = map.Side[x][y] == BlackSide;
                moves.push_back({slot, r.X, r.Y, x, y, capture, capture ? map.Slot[x][y] : 0});
            }
        }
    }
    return moves;
}

std::vector<RuleMove> BlackCandidates(const PieceTable& pieces) {
    // The order of these rows sets the order of the candidates, so sorting them would change the
    // result.
    static constexpr int KnightJumps[8][2] = {{2, -1}, {1, -2}, {-1, -2}, {-2, -1},
                                              {-1, 2}, {-2, 1}, {2, 1},   {1, 2}};
    static constexpr int Walks[8][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1},
                                        {1, 0}, {-1, 0},  {0, 1},  {0, -1}};
    std::vector<RuleMove> out;
    const SquareMap map = MapSquares(pieces);
    for (int slot = 1; slot <= 16; ++slot) {
        const PieceRecord& r = pieces[BlackSide][slot];
        const int x = r.X, y = r.Y;
        if (r.Kind == Pawn) {
            // Black pawns move towards rank 1: straight ahead only onto an empty square,
            // diagonally only onto a White piece.
            Offer(pieces, map, slot, x, y - 1, true, false, out);
            Offer(pieces, map, slot, x + 1, y - 1, false, true, out);
            Offer(pieces, map, slot, x - 1, y - 1, false, true, out);
        }
        if (r.Kind == Knight) {
            for (const auto& j : KnightJumps)
                Offer(pieces, map, slot, x + j[0], y + j[1], false, false, out);
        }
        if (r.Kind == King) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx != 0 || dy != 0)
                        Offer(pieces, map, slot, x + dx, y + dy, false, false, out);
        }
        // Rows 0 to 3 of Walks are diagonals and 4 to 7 straight lines: a bishop takes the first
        // four, a rook the last four, a queen all eight. Other kinds get a range from 4 to 0, so
        // the loop does not run.
        const int firstWalk = (r.Kind == Bishop || r.Kind == Queen) ? 0 : 4;
        const int lastWalk = (r.Kind == Rook || r.Kind == Queen) ? 8 : (r.Kind == Bishop ? 4 : 0);
        for (int w = firstWalk; w < lastWalk; ++w) {
            // Offer does the work inside the loop condition. The walk ends at the board's edge, at
            // a Black piece, or just after a capture has been recorded.
            for (int d = 1; Offer(pieces, map, slot, x + d * Walks[w][0], y + d * Walks[w][1],
                                  false, false, out);
                 ++d) {
            }
        }
    }
    return out;
}

void ApplyMove(PieceTable& pieces, int side, const RuleMove& move) {
    if (move.Capture) {
        // 3 - side is the other side. The taken piece's Y is left as it was, and CheckGamePieces
        // relies on that.
        PieceRecord& taken = pieces[3 - side][move.CapturedSlot];
        taken.Kind = Captured;
        taken.X = -1;
    }
    PieceRecord& mover = pieces[side][move.Slot];
    mover.X = static_cast<int16_t>(move.ToX);
    mover.Y = static_cast<int16_t>(move.ToY);
}
