#!/usr/bin/env bash
# Builds Torvel (the game and the headless runner) and starts the game.
# Arguments are passed to the game. The game runs in the folder this script
# was started from, so that a screenshot without a pictures folder lands
# there, not in the source tree. The build is a folder of its own, without
# the tests, so that it never stands in for the tests' build.
#   environment: JOBS, TORVEL_PLAY_BUILD (default build-play)
set -euo pipefail
. "$(dirname "$0")/common.sh"
build=$(build_folder TORVEL_PLAY_BUILD build-play)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DTORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target torvel_game torvel_headless -j"$jobs"
exec "$build/torvel" "$@"
