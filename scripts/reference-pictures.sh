#!/usr/bin/env bash
# Draws the reference pictures anew with the game's code, into the source
# tree: tests/data/pictures/*.png and docs/screenshot.png. For an intended
# change of the picture only; look at the new files before committing them.
#   environment: JOBS, TORVEL_PICTURES_BUILD (default build-pictures)
set -euo pipefail
. "$(dirname "$0")/common.sh"
cd "$root"
build=$(build_folder TORVEL_PICTURES_BUILD build-pictures)
scripts/install-deps.sh
cmake -S . -B "$build" -DTORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target draw_reference_pictures -j"$jobs"
"$build"/draw_reference_pictures .
git status --short -- tests/data/pictures docs/screenshot.png 2>/dev/null || true
