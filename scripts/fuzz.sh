#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan on) and
# runs each for SECONDS seconds (default 20). The corpora grow in the build
# folder, seeded from tests/fuzz/corpus; a crashing input is kept there as
# crash-* and the script fails.
#   scripts/fuzz.sh [SECONDS]
#   environment: JOBS, TORVEL_FUZZ_BUILD (default build-fuzz), CXX (default clang++)
set -euo pipefail
usage="usage: scripts/fuzz.sh [SECONDS]"
. "$(dirname "$0")/common.sh"
cd "$root"
[ $# -le 1 ] || usage_error "one SECONDS at most, got $#"
seconds=${1:-20}
whole_number SECONDS "$seconds"
build=$(build_folder TORVEL_FUZZ_BUILD build-fuzz)
cxx=${CXX:-clang++}

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DTORVEL_BUILD_FUZZ=ON -DTORVEL_BUILD_TESTS=OFF \
    -DTORVEL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs" --target key_script_fuzz game_keys_fuzz session_fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in key_script game_keys session; do
    corpus="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    max_len=4096
    [ "$target" = game_keys ] && max_len=256  # the target plays at most 256 keys
    [ "$target" = session ] && max_len=201    # and this one 200 inputs
    echo "== $target: $seconds s" >&2
    if ! "$build/tests/fuzz/${target}_fuzz" "$corpus" "tests/fuzz/corpus/$target" \
            -dict="tests/fuzz/$target.dict" -max_len="$max_len" -max_total_time="$seconds" \
            -timeout=30 -artifact_prefix="$artifacts" -print_final_stats=1 2>"$build/fuzz-$target.log"; then
        status=1
        tail -n 40 "$build/fuzz-$target.log" >&2
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)|^Done' \
        "$build/fuzz-$target.log" >&2 || true
done
exit "$status"
