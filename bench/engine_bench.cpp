// The engine: Evaluate alone, and the computer's whole turn (ComputerMove,
// panel drawing included) on the fixed set of turns from real games, beside
// the same turn as the rules read, straight (PlainComputerMove), its
// reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench_support.h"
#include "engine/evaluate.h"
#include "engine/search.h"
#include "plain_turn.h"
#include "play/computer_move.h"
#include "state/position.h"
#include "turn_snapshot.h"

namespace {

void TimeEvaluate(benchmark::State& state) {
    for (auto _ : state) {
        Evaluate();
        benchmark::DoNotOptimize(EvalScore);
        benchmark::ClobberMemory();
    }
}

void EvaluateInitialPosition(benchmark::State& state) {
    ResetProgramState();
    PlaceInitialPieces();
    SearchPieces = GamePieces;
    TimeEvaluate(state);
}
BENCHMARK(EvaluateInitialPosition)->Apply([](auto* b) { WithRange(b); });

// A middlegame with 28 pieces, both queens and open lines.
void EvaluateCrowdedMiddlegame(benchmark::State& state) {
    ResetProgramState();
    RestoreTurn(BenchTurns[CrowdedMiddlegame]);
    SearchPieces = GamePieces;
    state.SetLabel(BenchTurns[CrowdedMiddlegame].Name);
    TimeEvaluate(state);
}
BENCHMARK(EvaluateCrowdedMiddlegame)->Apply([](auto* b) { WithRange(b); });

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
