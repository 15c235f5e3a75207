#!/usr/bin/env bash
# Measures the page's figures and prints them as rows of the README's
# performance table (bench/web_figures.js): the transfer size of everything
# the page loads, the time to the page shown and ready to play, the CPU of
# the whole browser while the game waits for a key, and the bench turns as
# WebAssembly under Node, each beside its reference (a page of text, a blank
# page, the native build). Builds the page as scripts/web.sh does, the turn
# timer natively (Release, -O2, as scripts/bench.sh) and as WebAssembly (the
# page's build), and installs the tests' browser driver.
#   RUNS  runs of each figure (default 5)
#   JOBS, TORVEL_BENCH_WEB_BUILD (default build-bench-web)
set -euo pipefail
export LC_ALL=C
. "$(dirname "$0")/common.sh"
cd "$root"
runs=${RUNS:-5}
whole_number RUNS "$runs"
scripts/install-deps.sh --test
work=$(build_folder TORVEL_BENCH_WEB_BUILD build-bench-web)
native=$(build_folder TORVEL_BENCH_BUILD build-bench)  # the native turn timer, as bench.sh builds it
mkdir -p "$work"

echo "Building the page, the turn timer (native and WebAssembly) and the driver..." >&2
TORVEL_WEB_BUILD="$work/page" TORVEL_WEB_SITE="$work/site" JOBS="$jobs" scripts/web.sh >/dev/null
cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DTORVEL_BUILD_BENCH=ON -DTORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$native" --target torvel_turn_times -j"$jobs" >/dev/null
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake -S . -B "$work/turns" -DCMAKE_TOOLCHAIN_FILE="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$work/turns" --target torvel_turn_times -j"$jobs" >/dev/null
mkdir -p "$work/driver"
cp tests/web/package.json tests/web/package-lock.json "$work/driver/"
npm ci --prefix "$work/driver" --no-audit --no-fund --loglevel=error >/dev/null

NODE_PATH="$work/driver/node_modules" node bench/web_figures.js "$work/site" "$runs" \
    "$native/bench/torvel_turn_times" "$work/turns/bench/torvel_turn_times.js"
echo
echo "Reproduce with: scripts/bench-web.sh (RUNS=$runs)"
