// The window's frame: the start-up screen scaled into a window surface's
// pixels, as large as fits or by whole multiples, at a laptop's and a 4K
// screen's size, with a notice in the border: what a whole frame costs, drawn
// when the window's surface is new (a cursor move draws only what changed).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "backends/sdl/border_notice.h"
#include "backends/sdl/screen_scaler.h"
#include "backends/sdl/window_picture.h"
#include "bench_support.h"
#include "platform/palette.h"
#include "screen/layout.h"

namespace {

// WindowFrame: one frame of a fullscreen window of range(0) x range(1)
// pixels, range(2) 1 for whole multiples only: the border cleared, the
// screen scaled, the notice written (its layout and strokes made once, as
// the window keeps them).
void WindowFrame(benchmark::State& state) {
    StartScreen();
    PlaceInitialPieces();
    DrawGamePieces(0);
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const Scaling scaling = state.range(2) != 0 ? Scaling::WholeMultiples : Scaling::Fit;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint32_t colours[16];
    for (int v = 0; v < 16; ++v) {
        const Rgb c = ShownColour(v, Graphics().BackgroundColour);
        colours[v] = static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 | c.B;
    }
    const Picture p = PlacePicture(width, height, scaling);
    ScreenScaler scaler;
    BorderNotice notice;
    notice.SetMessageRow(MessageRowY);
    for (auto _ : state) {
        // The border's bands, as the window clears them.
        for (int y = 0; y < height; ++y) {
            uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            if (y < p.Top || y >= p.Top + p.Height) {
                std::memset(row, 0, static_cast<size_t>(width) * 4);
                continue;
            }
            std::memset(row, 0, static_cast<size_t>(p.Left) * 4);
            std::memset(row + p.Left + p.Width, 0,
                        static_cast<size_t>(width - p.Left - p.Width) * 4);
        }
        scaler.Draw(Graphics().Pixels, colours, p, pixels.data(), width * 4, width, height);
        notice.Draw("Illegal Move", p, 0xFFFFFF, 0, pixels.data(), width * 4, width, height);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(p.Width) + " x " + std::to_string(p.Height));
    UseBackend(nullptr);
}
BENCHMARK(WindowFrame)->Apply([](auto* b) {
    WithRange(b)
        ->Unit(benchmark::kMicrosecond)
        ->Args({1366, 768, 0})
        ->Args({1366, 768, 1})
        ->Args({1920, 1080, 0})
        ->Args({3840, 2160, 0})
        ->Args({3840, 2160, 1});
});

}  // namespace
