// torvel_turn_times: the computer's turns of the benchmark set timed by hand
// with the steady clock, so that the very same program runs natively and as
// WebAssembly under Node (which has no Google Benchmark), and
// scripts/bench-web.sh can set the two side by side.
//   torvel_turn_times [REPETITIONS]    (default 30)
// Each turn is played a few times first, so that a WebAssembly engine has
// compiled its optimised code; then REPETITIONS times, each timed. Prints one
// line a turn, "turn INDEX MEDIAN_US FASTEST_US NAME", then "all MEDIAN_US
// FASTEST_US", the sums over the turns. On a shared machine whose speed
// drifts, the fastest plays are the steadier figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "play/computer_move.h"
#include "turn_screen.h"
#include "turn_snapshot.h"

namespace {

constexpr int WarmUpPlays = 10;

double PlayMicroseconds(const TurnSnapshot& turn) {
    RestoreTurn(turn);
    const auto start = std::chrono::steady_clock::now();
    ComputerMove();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 30;
    if (argc > 2 ||
        (argc == 2 && (std::strspn(argv[1], "0123456789") != std::strlen(argv[1]) ||
                       (repetitions = std::atoi(argv[1])) < 1 || repetitions > 100000))) {
        std::fputs("usage: torvel_turn_times [REPETITIONS 1..100000]\n", stderr);
        return 2;
    }
    for (int warm = 0; warm < WarmUpPlays; ++warm) {
        for (int i = 0; i < BenchTurnCount; ++i) {
            StartScreen();
            RestoreTurn(BenchTurns[i]);
            DrawGamePieces(BenchTurns[i].SelectedSlot);
            PlayMicroseconds(BenchTurns[i]);
        }
    }
    double sum = 0, fastestSum = 0;
    for (int i = 0; i < BenchTurnCount; ++i) {
        const TurnSnapshot& turn = BenchTurns[i];
        StartScreen();
        RestoreTurn(turn);
        DrawGamePieces(turn.SelectedSlot);
        std::vector<double> times;
        for (int r = 0; r < repetitions; ++r) times.push_back(PlayMicroseconds(turn));
        const double median = Median(times);
        const double fastest = *std::min_element(times.begin(), times.end());
        sum += median;
        fastestSum += fastest;
        std::printf("turn %d %.1f %.1f %s\n", i, median, fastest, turn.Name);
    }
    std::printf("all %.1f %.1f\n", sum, fastestSum);
    return 0;
}
