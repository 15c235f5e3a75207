// What the benchmarks share: the headless screen they draw on
// (turn_screen.h), and the figures every benchmark reports over its
// repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "turn_screen.h"

// WithRange adds the smallest and largest repetition to the mean, median
// and standard deviation that every benchmark reports.
inline benchmark::internal::Benchmark* WithRange(benchmark::internal::Benchmark* b) {
    return b
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}
