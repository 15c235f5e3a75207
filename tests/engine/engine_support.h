// Helpers for the engine tests: positions written as lists of pieces, and a
// recorder of the moves the search plies try, in the order tried.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/search_probe.h"
#include "state/position.h"

struct Placed {
    int Side, Slot, X, Y, Kind;
};

// SetPieces makes `table` hold exactly `pieces`; every other slot of 1..16
// holds a captured piece (Kind -1, X -1) as the game marks them.
template <typename Pieces>
void SetPieces(PieceTable& table, const Pieces& pieces) {
    table = PieceTable{};
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= 16; ++i) table[s][i] = {-1, 0, Captured};
    for (const Placed& p : pieces)
        table[p.Side][p.Slot] = {static_cast<int16_t>(p.X), static_cast<int16_t>(p.Y),
                                 static_cast<int16_t>(p.Kind)};
}

inline void SetPieces(PieceTable& table, std::initializer_list<Placed> pieces) {
    SetPieces<std::initializer_list<Placed>>(table, pieces);
}

inline bool SameTable(const PieceTable& a, const PieceTable& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Sum adds the terms to 0.0 one by one, in order, as the evaluation does.
inline Real Sum(std::initializer_list<Real> terms) {
    Real total = 0.0;
    for (Real t : terms) total += t;
    return total;
}

// A move as the tests write it: slot, origin, destination, capture.
struct Move {
    int Slot, FromX, FromY, ToX, ToY;
    bool Capture;
    bool operator==(const Move&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Move& m) {
    return out << "slot " << m.Slot << " (" << m.FromX << "," << m.FromY << ")"
               << (m.Capture ? "x" : "-") << "(" << m.ToX << "," << m.ToY << ")";
}

// The tried moves of every ply, with ReplyBest and RootBest as each was tried.
struct Tried {
    TriedMove Move;
    Real ReplyBestThen, RootBestThen;
};
inline std::vector<Tried> TriedMoves;
inline void RecordTried(const TriedMove& move) {
    TriedMoves.push_back({move, ReplyBest, RootBest});
}

// TriedAt lists the moves one ply tried, in order.
inline std::vector<Move> TriedAt(int ply) {
    std::vector<Move> out;
    for (const Tried& t : TriedMoves)
        if (t.Move.Ply == ply)
            out.push_back(
                {t.Move.Slot, t.Move.FromX, t.Move.FromY, t.Move.ToX, t.Move.ToY, t.Move.Capture});
    return out;
}

inline Move LineOf(const LineMove& line) {
    return {line.Slot, line.FromX, line.FromY, line.ToX, line.ToY, line.Capture};
}

// Records what the search plies try while a test runs.
class SearchProbe {
  public:
    SearchProbe() {
        TriedMoves.clear();
        TriedMoveProbe = &RecordTried;
    }
    ~SearchProbe() { TriedMoveProbe = nullptr; }
};

// ---- Random tables for the evaluation's tests -------------------------------
// Tables of every sort: game-like ones (kings on the board, totals in the
// range where the evaluation counts in a faster way), with a king taken, with
// any kinds, with heavy material whose totals cross 256 on the way, and with
// two live pieces on one square.

enum class Family { GameLike, KingTaken, AnyKinds, Heavy, SharedSquares };

// RandomTable: a table of the family, from the generator.
inline PieceTable RandomTable(Family family, std::mt19937& random) {
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    ResetProgramState();
    PlaceInitialPieces();
    PieceTable table = GamePieces;
    bool taken[9][9] = {};
    const int captured = static_cast<int>(random() % 70);
    for (int side = 1; side <= 2; ++side) {
        for (int i = 1; i <= 16; ++i) {
            PieceRecord& piece = table[side][i];
            if (family == Family::AnyKinds) piece.Kind = static_cast<int16_t>(1 + random() % 6);
            if (family == Family::Heavy && i != 13) piece.Kind = chance(70) ? Queen : Rook;
            const bool king = i == 13 && family != Family::AnyKinds;
            if (king ? family == Family::KingTaken && side == BlackSide : chance(captured))
                piece.Kind = Captured;
            int x, y;
            do {
                x = 1 + static_cast<int>(random() % 8);
                y = 1 + static_cast<int>(random() % 8);
            } while (taken[x][y] && !(family == Family::SharedSquares && chance(30)));
            taken[x][y] = true;
            piece.X = static_cast<int16_t>(piece.Kind == Captured && chance(50) ? -1 : x);
            piece.Y = static_cast<int16_t>(y);
        }
    }
    return table;
}

inline const char* const FamilyNames[] = {"GameLike", "KingTaken", "AnyKinds", "Heavy",
                                          "SharedSquares"};
inline void PrintTo(Family family, std::ostream* out) {
    *out << FamilyNames[static_cast<int>(family)];
}
inline std::string FamilyName(const ::testing::TestParamInfo<Family>& info) {
    return FamilyNames[static_cast<int>(info.param)];
}
