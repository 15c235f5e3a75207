#!/usr/bin/env python3
"""Prints the figures of long scripts and long games gone on with, for
scripts/bench.sh: how long torvel --continue takes to replay a long game
(from its start to the first frame it presents, which comes once the replay
is over and the game waits for the player), and the peak resident memory
(VmHWM) of torvel-headless and of torvel --continue for 10,000, 100,000 and
1,000,000 keys.

usage: replay_figures.py BUILD_FOLDER WORK_FOLDER RUNS

The keys are seeded random picks of up, down, left, right and enter, one a
line, as a recording holds them; "Enter keys" is a game of Enter alone, where
each key chooses the pawn under the cursor or refuses to move it onto
itself, drawing and erasing the panel's messages: the slowest keys to replay.
"""
import os
import random
import signal
import subprocess
import sys
import time

from figure_support import FigureTable, peak_kb

HEADER = ("# Torvel: the keys of one game. torvel-headless FILE replays it;\n"
          "# torvel --continue FILE goes on with it.\n")


def write_keys(path, count, enters_only=False):
    rng = random.Random(1)
    names = ["up", "down", "left", "right", "enter"]
    with open(path, "w") as f:
        f.write(HEADER)
        if enters_only:
            f.write("enter\n" * count)
        else:
            f.write("\n".join(rng.choice(names) for _ in range(count)) + "\n")


def headless_peak(binary, path, pipe):
    """The runner's peak memory (kB) playing the script, from a file or a
    pipe. GNU time measures it: a child of this script would count the
    script's own memory, copied at the fork, in its peak."""
    command = ["/usr/bin/time", "-f", "%M", binary] + ([] if pipe else [path])
    with open(path, "rb") as f:
        done = subprocess.run(command, stdin=f if pipe else subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit(f"replay_figures.py: torvel-headless failed on {path}: {done.stderr.decode()}")
    return int(done.stderr.decode().split()[-1])


class Xvfb:
    def __init__(self):
        reader, writer = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0",
                                      "1280x1024x24", "-nolisten", "tcp"], pass_fds=[writer],
                                     stderr=subprocess.DEVNULL)
        os.close(writer)
        text = b""
        while not text.endswith(b"\n"):
            chunk = os.read(reader, 64)
            if not chunk:
                sys.exit("replay_figures.py: Xvfb did not start")
            text += chunk
        os.close(reader)
        self.display = ":" + text.decode().strip()

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def go_on(binary, path, work):
    """torvel --continue on the file: seconds from its start to the first
    frame presented, and its peak memory (kB) then."""
    x = Xvfb()
    err_path = os.path.join(work, "continue.stderr")
    try:
        env = dict(os.environ, DISPLAY=x.display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                   TORVEL_FRAME_TIMES="1", XDG_STATE_HOME=os.path.join(work, "state"))
        with open(err_path, "w") as err:
            start = time.time()
            proc = subprocess.Popen([binary, "--continue", path], env=env, stderr=err)
        deadline = time.monotonic() + 120
        frame = None
        while frame is None:
            with open(err_path) as f:
                for line in f:
                    if line.startswith("torvel: frame presented at "):
                        frame = float(line.split()[-1])
                        break
            if proc.poll() is not None or time.monotonic() > deadline:
                sys.exit(f"replay_figures.py: torvel --continue {path} showed no frame")
            time.sleep(0.005)
        peak = peak_kb(proc.pid)
        proc.send_signal(signal.SIGTERM)
        proc.wait()
        return frame - start, peak
    finally:
        x.stop()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    headless = os.path.join(build, "torvel-headless")
    game = os.path.join(build, "torvel")
    files = {}
    for count in (10000, 100000, 1000000):
        files[count] = os.path.join(work, f"keys{count}.keys")
        write_keys(files[count], count)
    enters = os.path.join(work, "enters.keys")
    write_keys(enters, 100000, enters_only=True)

    replay = {1000000: [], "enters": []}
    game_peak = {count: [] for count in files}
    runner_peak = {(count, pipe): [] for count in files for pipe in (False, True)}
    for _ in range(runs):
        for count, path in files.items():
            took, peak = go_on(game, path, work)
            game_peak[count].append(peak)
            if count in replay:
                replay[count].append(took)
            for pipe in (False, True):
                runner_peak[(count, pipe)].append(headless_peak(headless, path, pipe))
        replay["enters"].append(go_on(game, enters, work)[0])

    table = FigureTable()
    add = table.add

    def seconds(v):
        return f"{v * 1000:.0f} ms" if v < 1 else f"{v:.2f} s"

    def mb(v):
        return f"{v / 1024:.1f} MB"

    add("torvel --continue, 1,000,000 keys: start to the first frame (the replay over)",
        replay[1000000], seconds, "< 2 s")
    add("torvel --continue, 100,000 Enter keys (the panel's messages drawn each): the same",
        replay["enters"], seconds, "")
    for count in files:
        add(f"torvel --continue, {count:,} keys: peak resident memory", game_peak[count], mb,
            "the same for all")
    for count in files:
        for pipe in (False, True):
            how = "through a pipe" if pipe else "from a file"
            add(f"torvel-headless, {count:,} keys {how}: peak resident memory",
                runner_peak[(count, pipe)], mb, "the same for all")
    table.print(f"Long scripts and games gone on with ({runs} runs each):")


if __name__ == "__main__":
    main()
