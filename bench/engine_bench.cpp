// The engine: the evaluation over real leaves, and the computer's whole turn
// (ComputerMove, panel drawing included) on the fixed set of turns from real
// games, with the font's kept texts warm and cold, beside the same turn as
// the rules read, straight (PlainComputerMove), its reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/evaluate.h"
#include "engine/search.h"
#include "engine/search_probe.h"
#include "engine/table_copies.h"
#include "plain_turn.h"
#include "platform/graphics.h"
#include "play/computer_move.h"
#include "state/position.h"
#include "turn_snapshot.h"

namespace {

// ---- The evaluation over real leaves -----------------------------------------
// The leaves are the positions the third ply scores while the benchmark
// turns are played: each as its table, and as the counts of the position it
// answers with the pawn's move, as the search scores it (ScoreCountedMove).
// LeafCount of them, spread evenly over all the turns' leaves, so that the
// tables stay in the processor's second-level cache as in a search.
constexpr size_t LeafCount = 1024;

struct Leaf {
    PieceTable Table;      // the leaf
    CountedPosition Base;  // the position its third ply answers
    int FromX, FromY, ToX, ToY, TakenKind;
    Real WhiteMaterial;  // after a capture
};

std::vector<Leaf>* Recording = nullptr;

void RecordLeaf(const TriedMove& move) {
    if (move.Ply != 3 || !move.Evaluated) return;
    Leaf leaf{};
    CountPosition(SearchPieces, leaf.Base);
    leaf.Table = SearchPieces;
    if (move.Capture) {
        for (int slot = 1; slot <= 16; ++slot) {
            PieceRecord& piece = leaf.Table[WhiteSide][slot];
            if (piece.Kind > 0 && piece.X == move.ToX && piece.Y == move.ToY) {
                leaf.TakenKind = piece.Kind;
                leaf.WhiteMaterial = MaterialWithout(SearchPieces, WhiteSide, slot);
                piece.Kind = Captured;
                break;
            }
        }
    }
    leaf.Table[BlackSide][move.Slot].X = static_cast<int16_t>(move.ToX);
    leaf.Table[BlackSide][move.Slot].Y = static_cast<int16_t>(move.ToY);
    leaf.FromX = move.FromX;
    leaf.FromY = move.FromY;
    leaf.ToX = move.ToX;
    leaf.ToY = move.ToY;
    Recording->push_back(leaf);
}

// RealLeaves: the leaves, recorded once.
const std::vector<Leaf>& RealLeaves() {
    static const std::vector<Leaf> leaves = [] {
        std::vector<Leaf> all;
        Recording = &all;
        TriedMoveProbe = &RecordLeaf;
        for (int i = 0; i < BenchTurnCount; ++i) {
            StartScreen();
            RestoreTurn(BenchTurns[i]);
            ComputerMove();
        }
        TriedMoveProbe = nullptr;
        UseBackend(nullptr);
        std::vector<Leaf> spread;
        for (size_t i = 0; i < LeafCount; ++i) spread.push_back(all[i * all.size() / LeafCount]);
        return spread;
    }();
    return leaves;
}

// TimeLeaves times `score` over the leaves, one a time in turn.
template <typename Score>
void TimeLeaves(benchmark::State& state, Score score) {
    const std::vector<Leaf>& leaves = RealLeaves();
    ResetProgramState();
    size_t i = 0;
    for (auto _ : state) {
        score(leaves[i]);
        benchmark::DoNotOptimize(EvalScore);
        benchmark::ClobberMemory();
        i = i + 1 == leaves.size() ? 0 : i + 1;
    }
    state.SetLabel(std::to_string(leaves.size()) + " leaves of the bench turns");
}

// Evaluate, the leaf's table copied into SearchPieces first.
void EvaluateRealLeaves(benchmark::State& state) {
    TimeLeaves(state, [](const Leaf& leaf) {
        CopyTable(SearchPieces, leaf.Table);
        Evaluate();
    });
}
BENCHMARK(EvaluateRealLeaves)->Apply([](auto* b) { WithRange(b); });

// Its reference: the rules' reading, the same way.
void EvaluateByRulesRealLeaves(benchmark::State& state) {
    TimeLeaves(state, [](const Leaf& leaf) {
        CopyTable(SearchPieces, leaf.Table);
        EvaluateByRules();
    });
}
BENCHMARK(EvaluateByRulesRealLeaves)->Apply([](auto* b) { WithRange(b); });

// The third ply's scoring of a leaf, from the counts of the position it answers.
void ScoreRealLeaves(benchmark::State& state) {
    TimeLeaves(state, [](const Leaf& leaf) {
        if (!ScoreCountedMove(leaf.Base, BlackSide, Pawn, leaf.FromX, leaf.FromY, leaf.ToX,
                              leaf.ToY, leaf.TakenKind, leaf.WhiteMaterial)) {
            CopyTable(SearchPieces, leaf.Table);
            Evaluate();
        }
    });
}
BENCHMARK(ScoreRealLeaves)->Apply([](auto* b) { WithRange(b); });

// ComputerTurn plays turn `range(0)` of the set again and again, from the
// same state each time. Counters: the Evaluate calls of one turn, and the
// turn's time per evaluated position (the cost of the whole search, table
// copies, board rebuilds and move generation included, per leaf).
void ComputerTurn(benchmark::State& state) {
    const TurnSnapshot& turn = BenchTurns[state.range(0)];
    StartScreen();
    RestoreTurn(turn);
    DrawGamePieces(turn.SelectedSlot);
    unsigned long long evaluations = 0;
    for (auto _ : state) {
        RestoreTurn(turn);
        const unsigned long long before = EvaluateCalls;
        ComputerMove();
        evaluations += EvaluateCalls - before;
    }
    UseBackend(nullptr);
    state.SetLabel(turn.Name);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["evaluations"] = static_cast<double>(evaluations) / iterations;
    // An inverted rate: the CPU time of the turns over their evaluations, in seconds.
    state.counters["time_per_eval"] =
        benchmark::Counter(static_cast<double>(evaluations),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ComputerTurn)->Apply([](auto* b) {
    WithRange(b)->DenseRange(0, BenchTurnCount - 1)->Unit(benchmark::kMicrosecond);
});

// ComputerTurnColdText is ComputerTurn with none of the turn's texts among
// those whose pixels the font keeps (stroked_font.cpp): before each play,
// as many other texts as it keeps are drawn, untimed.
void ComputerTurnColdText(benchmark::State& state) {
    const TurnSnapshot& turn = BenchTurns[state.range(0)];
    StartScreen();
    RestoreTurn(turn);
    DrawGamePieces(turn.SelectedSlot);
    for (auto _ : state) {
        RestoreTurn(turn);
        for (int i = 0; i < 40; ++i) {
            const char other[] = {'#', static_cast<char>('A' + i / 10),
                                  static_cast<char>('0' + i % 10), '\0'};
            OutTextXY(0, 0, other);
        }
        const auto start = std::chrono::steady_clock::now();
        ComputerMove();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    UseBackend(nullptr);
    state.SetLabel(turn.Name);
}
BENCHMARK(ComputerTurnColdText)->Apply([](auto* b) {
    WithRange(b)->DenseRange(0, BenchTurnCount - 1)->UseManualTime()->Unit(benchmark::kMicrosecond);
});

// PlainTurn plays turn `range(0)` as the rules read, after checking that it
// gives what the game's turn gives: the move, the panel's last perfect move,
// the expected line and RootBest to the last bit.
void PlainTurn(benchmark::State& state) {
    const TurnSnapshot& turn = BenchTurns[state.range(0)];
    StartScreen();
    RestoreTurn(turn);
    DrawGamePieces(turn.SelectedSlot);
    ComputerMove();
    const ProgramState game = State;
    RestoreTurn(turn);
    PlainComputerMove();
    const bool same = std::memcmp(&game.RootBest, &RootBest, sizeof RootBest) == 0 &&
                      std::memcmp(&game.GamePieces, &GamePieces, sizeof GamePieces) == 0 &&
                      std::memcmp(game.BestLine, BestLine, sizeof BestLine) == 0 &&
                      std::strcmp(game.BlackMoveText.Chars, BlackMoveText.Chars) == 0 &&
                      std::strcmp(game.PerfectMoveText.Chars, PerfectMoveText.Chars) == 0;
    if (!same) state.SkipWithError("the plain turn differs from the game's");
    for (auto _ : state) {
        RestoreTurn(turn);
        PlainComputerMove();
    }
    UseBackend(nullptr);
    state.SetLabel(turn.Name);
}
BENCHMARK(PlainTurn)->Apply([](auto* b) {
    WithRange(b)->DenseRange(0, BenchTurnCount - 1)->Unit(benchmark::kMicrosecond);
});

}  // namespace
