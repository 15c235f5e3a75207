#!/usr/bin/env python3
"""Prints what a cursor move costs in the real window, for scripts/bench.sh:
torvel fullscreen under Xvfb (with openbox, which makes it fullscreen) at
3840 x 2160 and at 1366 x 768, 100 arrow keys typed 20 ms apart; the CPU
time of torvel and the X server together (their threads' /proc/PID/task/*/
schedstat) from the first key until every key's frame is shown and the game
waits again, less what the two use idle over the same time (measured just
before), per key; the frames sent per key; torvel's peak resident memory
(VmHWM).

usage: window_frames.py BUILD_FOLDER WORK_FOLDER RUNS
"""
import os
import shutil
import signal
import subprocess
import sys
import time

from figure_support import FigureTable, peak_kb

KEYS = 100
SCREENS = [(3840, 2160), (1366, 768)]
# The cursor seven squares right and back, so that each key moves it.
PATTERN = ["Right"] * 7 + ["Left"] * 7


def fail(message):
    sys.exit(f"window_frames.py: {message}")


def cpu_ns(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError):
            pass  # a thread that ended meanwhile
    return total


def wait_until(what, probe, timeout):
    deadline = time.monotonic() + timeout
    while not probe():
        if time.monotonic() > deadline:
            fail(f"{what}: did not happen within {timeout} s")
        time.sleep(0.01)


class Desktop:
    """Xvfb of this size with openbox on it."""

    def __init__(self, size):
        reader, writer = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0",
                                      f"{size[0]}x{size[1]}x24", "-nolisten", "tcp", "-noreset"],
                                     pass_fds=[writer], stderr=subprocess.DEVNULL)
        os.close(writer)
        text = b""
        while not text.endswith(b"\n"):
            chunk = os.read(reader, 64)
            if not chunk:
                fail("Xvfb did not start")
            text += chunk
        os.close(reader)
        self.env = dict(os.environ, DISPLAY=":" + text.decode().strip())
        self.env.pop("XAUTHORITY", None)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("openbox to take the screen", self.managed, 20)

    def managed(self):
        done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                              capture_output=True)
        return b"window id" in done.stdout

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True)

    def stop(self):
        for proc in (self.wm, self.xvfb):
            proc.terminate()
            proc.wait()


def frames(path):
    with open(path) as f:
        return sum(1 for line in f if line.startswith("torvel: frame presented"))


def main_thread_ns(pid):
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        return int(f.read().split()[0])


def quiet(pid, seconds=0.3):
    """quiet waits until the process's main thread (the game's; the sound
    thread runs on) has used no CPU for `seconds`."""
    last, since = main_thread_ns(pid), time.monotonic()
    deadline = since + 30
    while time.monotonic() - since < seconds:
        if time.monotonic() > deadline:
            fail("torvel did not settle waiting for a key")
        time.sleep(0.02)
        now = main_thread_ns(pid)
        if now != last:
            last, since = now, time.monotonic()


KEY_NAMES = [PATTERN[i % len(PATTERN)] for i in range(KEYS)]


def idle(pids):
    """idle gives what the processes use idle (ns a second, over 2 s) and
    a function giving the CPU they have used so far (ns)."""
    def used():
        return sum(cpu_ns(pid) for pid in pids)
    idle_from, idle_start = used(), time.monotonic()
    time.sleep(2)
    idle_rate = (used() - idle_from) / (time.monotonic() - idle_start)
    return idle_rate, used


def typing_alone(desktop):
    """The reference: the X server's CPU per key (ms) for the same keys
    typed with no program reading them (the fake key presses themselves)."""
    server = desktop.xvfb.pid
    idle_rate, used = idle([server])
    start_cpu, start = used(), time.monotonic()
    done = desktop.xdotool("key", "--delay", "20", *KEY_NAMES)
    if done.returncode != 0:
        fail(f"xdotool could not type: {done.stderr.decode()}")
    time.sleep(0.3)
    return (used() - start_cpu - idle_rate * (time.monotonic() - start)) / KEYS / 1e6


def one_run(game, size, work):
    """One run at one size: CPU per cursor move (ms), frames per key, peak
    kB, and the X server's CPU per key typed with nothing reading them."""
    desktop = Desktop(size)
    err_path = os.path.join(work, "frames.stderr")
    state = os.path.join(work, "state")
    shutil.rmtree(state, ignore_errors=True)
    proc = None
    try:
        typing = typing_alone(desktop)  # before torvel's window takes the keys
        env = dict(desktop.env, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                   TORVEL_FRAME_TIMES="1", XDG_STATE_HOME=state)
        with open(err_path, "w") as err:
            proc = subprocess.Popen([game, "--fullscreen"], env=env, stderr=err,
                                    stdout=subprocess.DEVNULL)

        def fullscreen():
            done = desktop.xdotool("search", "--onlyvisible", "--name", "^Torvel$")
            ids = done.stdout.split()
            if not ids:
                return False
            geometry = desktop.xdotool("getwindowgeometry", "--shell", ids[0]).stdout.decode()
            return f"WIDTH={size[0]}" in geometry and f"HEIGHT={size[1]}" in geometry
        wait_until("torvel's window to be fullscreen", fullscreen, 30)
        wait_until("the start-up picture", lambda: frames(err_path) >= 2, 30)
        quiet(proc.pid)
        server = desktop.xvfb.pid

        idle_rate, both = idle([proc.pid, server])
        before_frames = frames(err_path)
        start_cpu, start = both(), time.monotonic()
        done = desktop.xdotool("key", "--delay", "20", *KEY_NAMES)
        if done.returncode != 0:
            fail(f"xdotool could not type: {done.stderr.decode()}")
        wait_until("every key's frame", lambda: frames(err_path) >= before_frames + KEYS, 30)
        quiet(proc.pid)
        used = both() - start_cpu
        elapsed = time.monotonic() - start
        per_key_ms = (used - idle_rate * elapsed) / KEYS / 1e6
        sent = (frames(err_path) - before_frames) / KEYS
        return per_key_ms, sent, peak_kb(proc.pid), typing
    finally:
        if proc is not None and proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            proc.wait()
        desktop.stop()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if runs < 1:
        sys.exit("window_frames.py: RUNS must be at least 1")
    game = os.path.join(build, "torvel")
    for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed (scripts/install-deps.sh --test)")
    table = FigureTable()
    targets = {(3840, 2160): ("< 1 ms", "< 32 MB"), (1366, 768): ("< 0.4 ms", "")}
    for size in SCREENS:
        results = [one_run(game, size, work) for _ in range(runs)]
        name = f"{size[0]} × {size[1]}"
        table.add(f"`torvel` fullscreen at {name}: CPU per cursor move, game and X server "
                  f"(100 keys, less idle)", [r[0] for r in results], lambda v: f"{v:.2f} ms",
                  targets[size][0])
        table.add(f"Reference: the X server alone at {name}, the same 100 keys typed with no "
                  f"program reading them", [r[3] for r in results], lambda v: f"{v:.2f} ms", "")
        table.add(f"`torvel` fullscreen at {name}: frames sent per cursor move",
                  [r[1] for r in results], lambda v: f"{v:.2f}", "1")
        table.add(f"`torvel` fullscreen at {name}: peak resident memory (VmHWM)",
                  [r[2] for r in results], lambda v: f"{v / 1024:.1f} MB", targets[size][1])
    table.print(f"The window's cursor moves ({runs} runs each):")


if __name__ == "__main__":
    main()
