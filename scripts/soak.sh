#!/usr/bin/env bash
# The long soak run: builds with AddressSanitizer and UBSan and plays KEYS keys
# (default 1000000) in each of the two soak tests, side by side. A failed game
# leaves its keys as a replayable script soak-failure-*.keys in BUILD/tests.
#   scripts/soak.sh [KEYS]
#   environment: JOBS, TORVEL_ASAN_BUILD (default build-asan, the tests'
#                sanitizer build), TORVEL_SOAK_SEED
set -euo pipefail
usage="usage: scripts/soak.sh [KEYS]"
. "$(dirname "$0")/common.sh"
cd "$root"
[ $# -le 1 ] || usage_error "one KEYS at most, got $#"
keys=${1:-1000000}
whole_number KEYS "$keys"
build=$(build_folder TORVEL_ASAN_BUILD build-asan)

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
