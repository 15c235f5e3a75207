#!/usr/bin/env bash
# Builds Torvel twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds, with a short
# fuzz run between them.
#   environment: JOBS parallel build and test jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
jobs=${JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "test.sh: JOBS must be a whole number above 0" >&2
    exit 2
fi

cmake -S . -B build -DTORVEL_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# A short coverage-guided fuzz run of the key-script reader and of the game
# driven by arbitrary keys (clang, AddressSanitizer and UBSan).
scripts/fuzz.sh 20

cmake -S . -B build-asan -DTORVEL_BUILD_TESTS=ON -DTORVEL_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
