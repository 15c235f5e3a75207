#!/usr/bin/env bash
# Builds Torvel's benchmarks (Release, -O2) and prints its performance figures
# as a table: the engine, the computer's whole turn on a fixed set of
# positions from real games, the drawing and the window's frame (Google
# Benchmark, median and range over repetitions, the repetitions of all
# benchmarks run interleaved in random order, so that a slow minute of a
# shared machine falls on all of them alike rather than on one), then the
# whole program under Xvfb: time from start to the first presented frame,
# CPU used while it waits 10 s for a key, peak resident memory; last, long
# scripts and long games gone on with (bench/replay_figures.py): the time
# to replay 1,000,000 keys, and the peak memory for 10,000 to 1,000,000; and
# what a cursor move costs the game and the X server in fullscreen at
# 3840 x 2160 and 1366 x 768, with the peak memory (bench/window_frames.py).
#   REPETITIONS  benchmark repetitions (default 10)
#   RUNS         runs of the whole program (default 5)
#   JOBS, TORVEL_BENCH_BUILD (default build-bench)
set -euo pipefail
export LC_ALL=C  # a decimal point in $EPOCHREALTIME and in the figures
. "$(dirname "$0")/common.sh"
cd "$root"
repetitions=${REPETITIONS:-10}
runs=${RUNS:-5}
whole_number REPETITIONS "$repetitions"
whole_number RUNS "$runs"
build=$(build_folder TORVEL_BENCH_BUILD build-bench)
scripts/install-deps.sh --test

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DTORVEL_BUILD_BENCH=ON -DTORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target torvel_bench torvel_game torvel_headless -j"$jobs" >/dev/null

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "Benchmarks: $repetitions repetitions each..." >&2
"$build/bench/torvel_bench" --benchmark_repetitions="$repetitions" --benchmark_min_time=0.2 \
    --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
    --benchmark_out="$work/bench.json" \
    --benchmark_out_format=json >/dev/null

# cpu_ns: the time a process's threads have run, in nanoseconds (the scheduler's
# own count, /proc/PID/task/*/schedstat: /proc/PID/stat counts in 10 ms ticks,
# too coarse for a process that runs a few milliseconds in 10 s).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {print ns}'; }
# wakeups: how often the main thread has slept and woken (the event loop's
# wakes: 0 in 10 s is a wait that polls nothing).
wakeups() { awk '/^voluntary_ctxt_switches:/ {print $2}' /proc/"$1"/task/"$1"/status; }

# One run of the game: Xvfb on a free display, the game with its frame
# report on (TORVEL_FRAME_TIMES), the first two frames (the black screen of
# start-up, then the start-up picture shown before the first key is read),
# 10 s of waiting for a key, then SIGTERM, which the game answers by ending.
# $1 is SDL's audio driver: "disk" (writing to /dev/null) is an open audio
# device, as on a desktop; "none" is no sound device at all.
run_game() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    local display
    display=$(head -1 "$work/display")
    : >"$work/frames"
    local start=$EPOCHREALTIME
    DISPLAY=":$display" XDG_STATE_HOME="$work/state" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="$1" SDL_DISKAUDIOFILE=/dev/null \
        TORVEL_FRAME_TIMES=1 "$build/torvel" 2>"$work/frames" &
    game=$!
    for _ in $(seq 200); do
        [ "$(grep -c 'frame presented' "$work/frames")" -ge 2 ] && break
        sleep 0.05
    done
    if [ "$(grep -c 'frame presented' "$work/frames")" -lt 2 ]; then
        echo "bench.sh: the game showed no start-up picture:" >&2
        cat "$work/frames" >&2
        exit 1
    fi
    local before after woken asleep
    before=$(cpu_ns "$game")
    asleep=$(wakeups "$game")
    sleep 10
    after=$(cpu_ns "$game")
    woken=$(wakeups "$game")
    local peak
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$game/status")
    kill -TERM "$game"
    wait "$game" || true
    game=""
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
    rm -f "$work/display"
    awk -v sound="$1" -v start="$start" -v before="$before" -v after="$after" -v peak="$peak" \
        -v wakes="$((woken - asleep))" '
        /frame presented at/ { t[++n] = $NF }
        END { printf "%s %.1f %.1f %.3f %d %d\n", sound, (t[1] - start) * 1000, (t[2] - start) * 1000,
                     (after - before) / 1e9 / 10 * 100, peak, wakes }' "$work/frames"
}

echo "The game under Xvfb: $runs runs of about 11 s with sound and $runs without..." >&2
for _ in $(seq "$runs"); do
    run_game disk
    run_game none
done >"$work/process"

python3 bench/print_figures.py "$work/bench.json" "$work/process"
echo
echo "Long scripts and games gone on with: $runs runs..." >&2
python3 bench/replay_figures.py "$build" "$work" "$runs"
echo
echo "The window's cursor moves, fullscreen at 3840 x 2160 and 1366 x 768: $runs runs each..." >&2
python3 bench/window_frames.py "$build" "$work" "$runs"
echo
echo "Reproduce with: scripts/bench.sh (REPETITIONS=$repetitions RUNS=$runs)"
