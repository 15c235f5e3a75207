// The moves of the game written a second time, the test's own way, for the
// notation's tests: each piece's targets found by walking its steps, and
// from them the standard notation a move must have.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "app/common/game_record.h"

// Targets: the squares (x, y) the piece on (x, y) can go to, by the game's
// rules for `side`.
inline std::vector<std::pair<int, int>> Targets(const RecordedPosition& p, int side, int x, int y) {
    std::vector<std::pair<int, int>> found;
    // A piece code holds the kind in its units digit, and codes above 10 are Black's, so % 10
    // gives the same kind for either side.
    const int kind = p.At(x, y) % 10;
    auto sideAt = [&](int tx, int ty) {
        const int code = p.At(tx, ty);
        return code == 0 ? 0 : code > 10 ? BlackSide : WhiteSide;
    };
    auto on = [](int tx, int ty) { return tx >= 1 && tx <= 8 && ty >= 1 && ty <= 8; };
    // The bounds test comes first so that p.At is never asked about a square off the board.
    // Squares held by the same side are dropped; an enemy king counts as a target like any other
    // piece, and nothing here asks whether the mover's own king is left attacked.
    auto add = [&](int tx, int ty) {
        if (on(tx, ty) && sideAt(tx, ty) != side) found.emplace_back(tx, ty);
    };
    const int ahead = side == WhiteSide ? 1 : -1;
    if (kind == Pawn) {
        if (on(x, y + ahead) && sideAt(x, y + ahead) == 0) {
            found.emplace_back(x, y + ahead);
            // Nested under the single step, so a pawn on y = 2 cannot jump over a piece on y = 3
            // to reach y = 4.
            if (side == WhiteSide && y == 2 && sideAt(x, 4) == 0) found.emplace_back(x, 4);
        }
        for (int dx : {-1, 1}) {
            // A pawn goes diagonally only onto an enemy piece, never onto an empty square. Writing
            // the other side as 3 - side relies on the sides being numbered 1 and 2.
            if (on(x + dx, y + ahead) && sideAt(x + dx, y + ahead) == 3 - side) {
                found.emplace_back(x + dx, y + ahead);
            }
        }
    }
    if (kind == Knight) {
        for (auto [dx, dy] :
             {std::pair{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}}) {
            add(x + dx, y + dy);
        }
    }
    if (kind == King) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx != 0 || dy != 0) add(x + dx, y + dy);
            }
        }
    }
    // The straight rays, then the diagonal ones.
    constexpr int Rays[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int r = 0; r < 8; ++r) {
        // Rays 0 to 3 serve the rook and queen, rays 4 to 7 the bishop and queen; other kinds skip
        // all eight.
        if (r < 4 ? kind != Rook && kind != Queen : kind != Bishop && kind != Queen) continue;
        const int dx = Rays[r][0], dy = Rays[r][1];
        for (int tx = x + dx, ty = y + dy; on(tx, ty); tx += dx, ty += dy) {
            // Adding before the stop test lets the first occupied square count as a capture when
            // an enemy stands there; the ray ends on it either way.
            add(tx, ty);
            if (sideAt(tx, ty) != 0) break;
        }
    }
    return found;
}

// Needs the position before the move, because the moving piece is read from its starting square.
// Check, mate and promotion get no mark.
inline std::string ExpectedSan(const RecordedPosition& p, const RecordedMove& move, int side) {
    const std::string files = "abcdefgh";
    const std::string to = files.substr(move.ToX - 1, 1) + std::to_string(move.ToY);
    if (move.Kind == Pawn) {
        return move.Capture ? files.substr(move.FromX - 1, 1) + "x" + to : to;
    }
    std::vector<std::pair<int, int>> rivals;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            // Equal codes mean the same kind and the same colour, so only a true twin of the
            // moving piece can be a rival.
            if ((x == move.FromX && y == move.FromY) ||
                p.At(x, y) != p.At(move.FromX, move.FromY)) {
                continue;
            }
            for (auto target : Targets(p, side, x, y)) {
                if (target == std::pair<int, int>(move.ToX, move.ToY)) rivals.emplace_back(x, y);
            }
        }
    }
    // Indexed by kind: 2 gives N and 6 gives K. Pawns have already returned above.
    std::string san(1, "  NRBQK"[move.Kind]);
    bool fileShared = false, rankShared = false;
    for (auto [x, y] : rivals) {
        fileShared = fileShared || x == move.FromX;
        rankShared = rankShared || y == move.FromY;
    }
    // The file is preferred, then the rank, then both. Knights on b1 and f3 that both reach d2
    // share neither, so the move from b1 is Nbd2; rooks on a1 and a5 that both reach a3 share the
    // file, so the move from a1 is R1a3.
    if (!rivals.empty()) {
        if (!fileShared) {
            san += files[move.FromX - 1];
        } else if (!rankShared) {
            san += std::to_string(move.FromY);
        } else {
            san += files.substr(move.FromX - 1, 1) + std::to_string(move.FromY);
        }
    }
    return san + (move.Capture ? "x" : "") + to;
}
