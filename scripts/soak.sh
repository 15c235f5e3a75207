#!/usr/bin/env bash
# The long soak run: builds with AddressSanitizer and UBSan and plays KEYS keys
# (default 1000000) in each of the two soak tests, side by side. A failed game
# leaves its keys as a replayable script soak-failure-*.keys in BUILD/tests.
#   scripts/soak.sh [KEYS]   environment: TORVEL_SOAK_BUILD (default build-asan), TORVEL_SOAK_SEED
set -euo pipefail
cd "$(dirname "$0")/.."
keys=${1:-1000000}
build=${TORVEL_SOAK_BUILD:-build-asan}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

cmake -S . -B "$build" -DTORVEL_BUILD_TESTS=ON -DTORVEL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs" --target torvel_soak

export TORVEL_SOAK_KEYS=$keys
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build/tests"
./torvel_soak --gtest_filter='Soak.RandomKeys*' & random=$!
./torvel_soak --gtest_filter='Soak.LegalGames*' & games=$!
status=0
wait "$random" || status=1
wait "$games" || status=1
exit "$status"
