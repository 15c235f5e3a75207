#!/usr/bin/env bash
# Builds Torvel and starts the game. Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DTORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build build --target torvel_game -j"$(nproc)"
exec build/torvel "$@"
