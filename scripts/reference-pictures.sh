#!/usr/bin/env bash
# Draws the reference pictures anew with the game's code, into the source
# tree: tests/data/pictures/*.png and docs/screenshot.png. For an intended
# change of the picture only; look at the new files before committing them.
#   environment: BUILD_DIR (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
scripts/install-deps.sh
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target draw_reference_pictures -j"$jobs"
"$build"/draw_reference_pictures .
git status --short -- tests/data/pictures docs/screenshot.png 2>/dev/null || true
