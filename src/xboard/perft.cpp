// perft by the game's own rules, on GamePieces: each move played into it and
// the whole table put back after.
#include "xboard/perft.h"

#include "state/position.h"
#include "xboard/rule_moves.h"

uint64_t Perft(int side, int depth, MoveLister lister) {
    if (depth <= 0) return 1;
    const std::vector<RuleMove> moves = lister(side);
    if (depth == 1) return moves.size();
    const PieceTable before = GamePieces;
    uint64_t nodes = 0;
    for (const RuleMove& move : moves) {
        PlayMove(move);
        nodes += Perft(3 - side, depth - 1, lister);
        GamePieces = before;
    }
    return nodes;
}

std::vector<PerftBranch> PerftDivide(int side, int depth) {
    std::vector<PerftBranch> branches;
    const PieceTable before = GamePieces;
    for (const RuleMove& move : MovesOf(side)) {
        PlayMove(move);
        branches.push_back({MoveText(move), Perft(3 - side, depth - 1)});
        GamePieces = before;
    }
    return branches;
}
