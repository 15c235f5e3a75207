// The move generation shared by the root search (Black) and the reply search
// (White) for every kind but the pawn, whose tables differ between the sides;
// and the root search's whole table of Black moves.
//
// Each candidate is handed to the caller at once, before the next square is
// tested; the caller searches it and rebuilds Board, so every test below
// reads Board afresh. Squares past the edge read OffBoard, which is neither
// empty nor enemy: a jump, step or walk there produces nothing.
#pragma once

#include "state/position.h"

// KnightJumps: the knight's eight targets in the order they are tried (and
// scored by the evaluation).
inline constexpr int KnightJumps[8][2] = {{2, -1}, {1, -2}, {-1, -2}, {-2, -1},
                                          {-1, 2}, {-2, 1}, {2, 1},   {1, 2}};
// Walks 1..4 (bishop, queen), then 5..8 (rook, queen).
inline constexpr int WalkSteps[8][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1},
                                        {1, 0}, {-1, 0},  {0, 1},  {0, -1}};

// OfficerMoves produces the candidates of a knight, king, bishop, rook or
// queen of kind `kind` on (x, y): the knight table, the king steps, the
// diagonal walks, the straight walks, each group only for the kinds it names.
// isEnemy(code) tells a BoardCode of the other side; tryMove(tx, ty) searches
// one candidate.
template <typename IsEnemy, typename TryMove>
void OfficerMoves(int kind, int x, int y, IsEnemy isEnemy, TryMove tryMove) {
    if (kind == Knight) {
        for (const auto& jump : KnightJumps) {
            const BoardCode code = Board[x + jump[0]][y + jump[1]];
            if (code == 0 || isEnemy(code)) tryMove(x + jump[0], y + jump[1]);
        }
    }
    if (kind == King) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                const BoardCode code = Board[x + dx][y + dy];
                if (code == 0 || isEnemy(code)) tryMove(x + dx, y + dy);
            }
        }
    }
    const bool diagonals = kind == Bishop || kind == Queen;
    const bool straights = kind == Rook || kind == Queen;
    for (int walk = 0; walk < 8; ++walk) {
        if ((walk < 4 && !diagonals) || (walk >= 4 && !straights)) continue;
        const int sx = WalkSteps[walk][0], sy = WalkSteps[walk][1];
        for (int d = 1;; ++d) {
            const int tx = x + d * sx, ty = y + d * sy;
            const BoardCode code = Board[tx][ty];
            if (code == 0) {
                tryMove(tx, ty);
            } else {
                if (isEnemy(code)) tryMove(tx, ty);
                break;  // an occupied square or the edge ends the walk
            }
        }
    }
}

// BlackRootMoves produces the candidates the root search tries for the Black
// piece of kind `kind` on (x, y), in its order: a pawn steps one square
// towards rank 1 (no double step) or takes diagonally, first towards the
// higher file; the other kinds as OfficerMoves gives them.
template <typename TryMove>
void BlackRootMoves(int kind, int x, int y, TryMove tryMove) {
    auto isWhite = [](BoardCode code) { return code >= 1 && code <= 9; };
    if (kind == Pawn) {
        if (Board[x][y - 1] == 0) tryMove(x, y - 1);
        if (isWhite(Board[x + 1][y - 1])) tryMove(x + 1, y - 1);
        if (isWhite(Board[x - 1][y - 1])) tryMove(x - 1, y - 1);
    } else {
        OfficerMoves(kind, x, y, isWhite, tryMove);
    }
}
