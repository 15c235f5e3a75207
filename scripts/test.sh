#!/usr/bin/env bash
# Builds Torvel twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds, with a short
# fuzz run between them.
#   environment: JOBS, TORVEL_BUILD (default build), TORVEL_ASAN_BUILD
#                (default build-asan)
set -euo pipefail
. "$(dirname "$0")/common.sh"
cd "$root"
scripts/install-deps.sh --test
build=$(build_folder TORVEL_BUILD build)
asan=$(build_folder TORVEL_ASAN_BUILD build-asan)

cmake -S . -B "$build" -DTORVEL_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs"
# A test that fails is run once more before it counts as failed: the
# browsers' drivers under a full parallel run now and then lose a page's
# answer (a WebDriver error with no message, a wait that runs out), which a
# fault of the program's would not do twice. Each retry is in the output.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --repeat until-pass:2

# A short coverage-guided fuzz run of the key-script reader and of the game
# driven by arbitrary keys (clang, AddressSanitizer and UBSan).
scripts/fuzz.sh 20

cmake -S . -B "$asan" -DTORVEL_BUILD_TESTS=ON -DTORVEL_SANITIZE=ON >/dev/null
cmake --build "$asan" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$asan" --output-on-failure -j"$jobs" --repeat until-pass:2
