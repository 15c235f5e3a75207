#!/usr/bin/env python3
"""Esc always ends torvel with exit code 0 and nothing on standard error, also
after a burst of keys with F2 among them sent straight to the window
(xdotool --window, X SendEvent): that burst once left X protocol errors
behind, which Xlib's default handler turned into exit(1), and the exit into a
crash in SDL's second shut-down. The sequence is repeated 200 times, several
X servers at a time, each with its own games in turn."""

import multiprocessing
import os
import sys

from desktop import Game, Window, XServer, game_env
from harness import main
from support import Failure, die_with_harness

RUNS = 200
WORKERS = 6  # X servers at once, each running its share of the games in turn
BURST = ["Right", "Right", "Right", "Right", "Return", "Up", "Up", "Return", "Left", "Left",
         "F2", "Return"]


def one_run(x, game_path, folder, number):
    """one_run plays the burst, then Esc, and gives what went wrong, if anything."""
    env = game_env(x.env, SDL_VIDEODRIVER="x11")
    env.pop("SDL_AUDIODRIVER")  # no sound card: the game says so, and plays on silent
    game = Game(game_path, folder, f"run{number}", env)
    try:
        window = Window(x, game)
        rc, out = x.xdotool("key", "--window", window.id, "--delay", "0", *BURST)
        if rc != 0:
            raise Failure(f"xdotool could not send the burst: {out}")
        window.settled()  # the new game started, waiting for a key
        window.press(["esc"])
        code = game.wait_exit("Esc")
    finally:
        game.stop()
    foreign = [line for line in game.stderr().splitlines() if not line.startswith("torvel: ")]
    if code != 0 or foreign:
        return f"run {number}: exit code {code}; standard error:\n{game.stderr()}"
    return None


def worker(job):
    game_path, folder, numbers = job
    die_with_harness()
    os.makedirs(folder, exist_ok=True)
    x = XServer(folder)
    try:
        return [problem for n in numbers if (problem := one_run(x, game_path, folder, n))]
    except Failure as failure:
        return [f"{folder}: {failure}"]
    finally:
        x.stop()


def body(args, xserver):
    xserver.stop()  # each worker has a server of its own
    jobs = [(args.game, os.path.join(args.work_dir, f"server{w}"), range(w, RUNS, WORKERS))
            for w in range(WORKERS)]
    with multiprocessing.get_context("fork").Pool(WORKERS) as pool:
        problems = [p for found in pool.map(worker, jobs, chunksize=1) for p in found]
    if problems:
        raise Failure(f"{len(problems)} of {RUNS} runs went wrong:\n" + "\n".join(problems[:5]))
    print(f"{RUNS} runs of the burst, then Esc: every one exit code 0, nothing on standard error")


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
