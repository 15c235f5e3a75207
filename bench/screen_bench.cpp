// The drawing: the whole start-up screen, and one piece glyph of each kind.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "platform/graphics.h"
#include "screen/glyphs.h"
#include "screen/layout.h"
#include "state/position.h"

namespace {

// StartUpScreen: title and panel, board, and the 32 pieces, as start-up draws them.
void StartUpScreen(benchmark::State& state) {
    StartScreen();
    for (auto _ : state) {
        DrawTitleAndPanel();
        DrawBoard();
        PlaceInitialPieces();
        DrawGamePieces(0);
        benchmark::ClobberMemory();
    }
    UseBackend(nullptr);
}
BENCHMARK(StartUpScreen)->Apply([](auto* b) { WithRange(b)->Unit(benchmark::kMicrosecond); });

// DrawPieceGlyph: one White piece of kind `range(0)` drawn on e4.
void DrawPieceGlyph(benchmark::State& state) {
    StartScreen();
    const auto kind = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        DrawPiece(5, 4, kind, 1);
        benchmark::ClobberMemory();
    }
    UseBackend(nullptr);
}
BENCHMARK(DrawPieceGlyph)->Apply([](auto* b) { WithRange(b)->DenseRange(Pawn, King); });

}  // namespace
