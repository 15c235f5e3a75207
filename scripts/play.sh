#!/usr/bin/env bash
# Builds Torvel (the game and the headless runner) and starts the game.
# Arguments are passed to the game. The game runs in the folder this script
# was started from, so that a screenshot without a pictures folder lands
# there, not in the source tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DTORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target torvel_game torvel_headless -j"$(nproc)"
exec "$root/build/torvel" "$@"
