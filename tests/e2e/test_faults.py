#!/usr/bin/env python3
"""How torvel ends when its session ends it rather than the player: SIGTERM,
SIGINT and SIGHUP end it with exit code 0 and nothing on standard error,
whatever it is doing (waiting for a key, with a piece chosen, in a tone's
delay, in the computer's turn, in fullscreen under a window manager), SIGINT
also when the shell handed it on as ignored, while under nohup SIGHUP leaves
the game playing; the loss of its X display ends it with exit code 1 and one
line that says so, and so does its window destroyed by another program; a
SIGTERM and the display's end together, as a logout
brings, end it with exit code 0; so does a SIGTERM that comes while the
window's video starts (its X server stopped meanwhile), whether the server
then goes on or dies. Each ends it within 2 s, using next to no
CPU on the way out; in the middle of a long replay of --continue (several
seconds of it), SIGTERM, SIGINT and the display's loss end it within 1 s,
before the replay is over. An audio device that goes away in the middle of a tone
leaves the game going, silent, with one line on standard error, and the tone
keeps its time.

Each case runs on an X server of its own, several cases at a time; the
display's loss and the logout are repeated 20 times each, to catch a race."""

import multiprocessing
import os
import signal
import sys
import threading
import time

from desktop import SCREEN, Game, Window, XServer, game_env
from harness import main
from pictures import Image, compare, headless, unscale
from support import Failure, die_with_harness, read_text, wait_for
from window_manager import WindowManager

ENDED_WITHIN = 2.0  # s from the fault until the process is gone
REPLAY_ENDED_WITHIN = 1.0  # the same, for a fault in the middle of a replay
# A game to go on with whose replay takes several seconds: each Enter chooses
# the pawn under the cursor or refuses to move it onto itself, with the
# panel's messages drawn and erased.
LONG_REPLAY_ENTERS = 400000
# s of CPU the way out may take: up to about 0.25 s in the sanitizer build (its
# leak check at exit), where a spinning ending used all of the 2 s.
ENDING_CPU = 0.5
REPEATS = 20        # of the display's loss, and of the logout
WORKERS = 6         # cases run at once, each with its own X server
FRAME = "torvel: frame presented at "
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
SCREEN_SIZE = tuple(int(n) for n in SCREEN.split("x")[:2])
SIGNALS = [("SIGTERM", signal.SIGTERM), ("SIGINT", signal.SIGINT), ("SIGHUP", signal.SIGHUP)]
STATES = ["waiting for a key", "with a piece chosen", "in a tone's delay",
          "in the computer's turn", "in fullscreen"]
TIMED_TRIES = 20    # a case timed to a moment of the game is tried again when the moment was missed
EARLY = 0.5         # a fault in a tone's delay comes in this part of it, leaving time to act
CHOICE_MS = 100     # the tone of choosing a piece
MOVE_MS = 50        # the tone of a move played, after which the computer's turn comes
REFUSAL_MS = 150    # the tone of "Illegal Move"
REFUSED = "torvel: the display refused a request of the window"


class Missed(Exception):
    """The harness sent the fault outside the moment the case is about, as a
    busy machine can make it; try again. What the game itself did wrong once
    the fault came where it should (ending late, a tone of the wrong length)
    is a Failure at once, never a miss: a fault of the game's that shows only
    now and then would otherwise pass on a retry."""


# --- one torvel on an X server of its own ------------------------------------

class Run:
    """One torvel on an X server of its own, its window mapped; with
    `frozen`, the server is stopped (SIGSTOP) before the game starts, and the
    game is left in the start of its video."""

    def __init__(self, args, name, game_args=(), ignored=(), wm=False, frozen=False, **env):
        self.dir = os.path.join(args.work_dir, name)
        os.makedirs(self.dir, exist_ok=True)
        self.x, self.wm, self.game = XServer(self.dir), None, None
        try:
            if wm:
                self.wm = WindowManager(self.x, self.dir)
            if frozen:
                self.x.proc.send_signal(signal.SIGSTOP)
            env = game_env(self.x.env, SDL_VIDEODRIVER="x11", TORVEL_FRAME_TIMES="1", **env)
            self.game = Game(args.game, self.dir, "torvel", env, game_args, ignored)
            if not frozen:
                self.window = Window(self.x, self.game)
        except BaseException:
            self.close()
            raise

    def close(self):
        if self.game:
            self.game.stop()
        if self.wm:
            self.wm.stop()
        self.x.proc.send_signal(signal.SIGCONT)
        self.x.stop()

    def catches(self, number):
        """catches tells whether the game has a handler of its own for the signal."""
        with open(f"/proc/{self.game.pid}/status") as f:
            caught = next(line for line in f if line.startswith("SigCgt:")).split()[1]
        return int(caught, 16) & (1 << (number - 1)) != 0

    def frames(self):
        """frames gives the wall-clock times at which the game presented a frame."""
        return [float(line[len(FRAME):]) for line in self.game.stderr().splitlines()
                if line.startswith(FRAME)]

    def next_frame(self, seen):
        """next_frame waits for frame number `seen` and gives its time."""
        return wait_for(f"torvel to present frame {seen + 1}",
                        lambda: self.frames()[seen] if len(self.frames()) > seen else None,
                        10, interval=0.001)

    def messages(self):
        return [line for line in self.game.stderr().splitlines()
                if not line.startswith(FRAME) and not line.startswith("CRITICAL: ")]

    def cpu(self):
        """cpu gives the CPU time the whole process has used, in seconds."""
        with open(f"/proc/{self.game.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS

    def ended(self, fault_at, cpu_before, within=ENDED_WITHIN):
        """ended waits for the process to end and gives how long that took
        after the fault, its exit code and the CPU it used meanwhile."""
        game = self.game
        while True:
            pid, status, usage = os.wait4(game.pid, os.WNOHANG)
            if pid == game.pid:
                took = time.monotonic() - fault_at
                game.proc.returncode = os.waitstatus_to_exitcode(status)
                return took, game.proc.returncode, usage.ru_utime + usage.ru_stime - cpu_before
            if time.monotonic() - fault_at > within:
                state, _ = game.main_thread()
                raise Failure(f"torvel was still running {within} s after the fault "
                              f"(main thread state {state}, {self.cpu() - cpu_before:.2f} s "
                              f"of CPU used since); standard error:\n{game.stderr()}")
            time.sleep(0.002)


def check_end(run, what, fault_at, cpu_before, code, lines, within=ENDED_WITHIN):
    took, got, cpu = run.ended(fault_at, cpu_before, within)
    where = f"{what} (logs in {run.dir})"
    if got != code:
        raise Failure(f"{where}: exit code {got}, not {code}; standard error:\n"
                      f"{run.game.stderr()}")
    if run.messages() != lines:
        raise Failure(f"{where}: standard error has {run.messages()}, not {lines}")
    if cpu > ENDING_CPU:
        raise Failure(f"{where}: {cpu:.2f} s of CPU used between the fault and the end")
    return {"what": what, "took": took, "cpu": cpu}


def busy_after(run, start):
    """busy_after spins until the main thread runs (state R) at or after the
    wall-clock time `start`, and gives that time. The computer's turn takes a
    few milliseconds: a harness that was not running then has missed it."""
    path = f"/proc/{run.game.pid}/task/{run.game.pid}/stat"
    fd = os.open(path, os.O_RDONLY)
    try:
        while True:
            now = time.time()
            if now > start + 0.2:
                raise Missed("the harness did not run during the computer's turn")
            if now >= start and os.pread(fd, 512, 0).rsplit(b")", 1)[1].split()[0] == b"R":
                return now
    finally:
        os.close(fd)


# --- the cases ----------------------------------------------------------------

def signal_case(args, name, signame, number, state):
    """An ending signal in one state of the game: exit code 0, nothing said."""
    what = f"{signame} {state}"
    fullscreen = state == "in fullscreen"
    events = os.path.join(args.work_dir, name, "events.log")
    run = Run(args, name, game_args=["--fullscreen"] if fullscreen else [], wm=fullscreen,
              TORVEL_EVENT_LOG=events)
    try:
        if state == "with a piece chosen":
            run.window.press(["enter"])
        if state == "in the computer's turn":
            run.window.press(["enter", "up", "up"])
        if fullscreen:
            wait_for("the window to cover the screen",
                     lambda: run.window.size() == SCREEN_SIZE, 15)
        run.window.settled()
        seen = len(run.frames())
        cpu_before = run.cpu()
        if state == "in a tone's delay":
            run.window.press(["enter"])
            tone = run.next_frame(seen)  # presented as the tone's delay begins
            sent = time.time()
            fault_at = time.monotonic()
            os.kill(run.game.pid, number)
            if sent > tone + EARLY * CHOICE_MS / 1000:
                raise Missed(f"the signal came {(sent - tone) * 1000:.0f} ms into the delay")
        elif state == "in the computer's turn":
            run.window.press(["enter"])
            tone = run.next_frame(seen)  # the move's tone; the turn follows its delay
            # The delay was counted from before its frame's time: past this, the
            # game no longer waits in it.
            sent = busy_after(run, tone + MOVE_MS / 1000)
            fault_at = time.monotonic()
            os.kill(run.game.pid, number)
        else:
            fault_at = time.monotonic()
            os.kill(run.game.pid, number)
        result = check_end(run, what, fault_at, cpu_before, 0, [])
        frames = run.frames()[seen:]
        # The signal came early in the delay: waiting it out is the game's own
        # lateness. The event log shows the tone stopped after its delay.
        late = read_text(events).splitlines()[-2:] == [f"delay {CHOICE_MS}", "nosound"]
        if state == "in a tone's delay" and (len(frames) > 1 or late):
            raise Failure(f"{what}: torvel " + ("stopped the tone" if late else
                          "presented another frame") + " after the tone's delay; it ended "
                          "only after the delay")
        if state == "in the computer's turn":
            # The turn ends with the frame shown as the game waits for the next
            # key, where the signal's SDL_QUIT is read.
            if len(frames) < 2:
                raise Missed(f"{what}: the signal came in the move's delay")
            if frames[1] < sent:
                raise Missed(f"{what}: the signal came after the turn")
        return result
    finally:
        run.close()


def display_lost(args, name, kill_with, state):
    """The X server ends: exit code 1 and one line naming the display."""
    run = Run(args, name)
    try:
        run.window.settled()
        seen = len(run.frames())
        cpu_before = run.cpu()
        if state == "in a tone's delay":
            run.window.press(["enter"])
            tone = run.next_frame(seen)
            if time.time() > tone + EARLY * CHOICE_MS / 1000:
                raise Missed("the harness saw the tone's frame late")
        fault_at = time.monotonic()
        run.x.proc.send_signal(kill_with)
        what = f"the X server ended by {signal.Signals(kill_with).name} {state}"
        line = f"torvel: lost the connection to the display {run.x.display}"
        return check_end(run, what, fault_at, cpu_before, 1, [line])
    finally:
        run.close()


def window_destroyed(args, name):
    """Another program destroys the game's window (xdotool windowclose): the
    game's next request about it is refused, which ends the game with exit
    code 1 and one line, as a lost display does."""
    run = Run(args, name)
    try:
        run.window.settled()
        cpu_before = run.cpu()
        fault_at = time.monotonic()
        rc, out = run.x.xdotool("windowclose", run.window.id)
        if rc != 0:
            raise Failure(f"xdotool could not destroy the window: {out}")
        what = "the window destroyed by another program"
        took, code, cpu = run.ended(fault_at, cpu_before)
        said = run.messages()
        if code != 1 or len(said) != 1 or not said[0].startswith(REFUSED):
            raise Failure(f"{what} (logs in {run.dir}): exit code {code} and standard error "
                          f"{said}, where 1 and one line starting {REFUSED!r} were due")
        if cpu > ENDING_CPU:
            raise Failure(f"{what}: {cpu:.2f} s of CPU used between the fault and the end")
        return {"what": what, "took": took, "cpu": cpu}
    finally:
        run.close()


def in_long_replay(args, name, fault):
    """A fault in the middle of the replay of a long game gone on with:
    `fault` is a signal's name, or "display" for the X server's end. The
    replay begins once the window is open; the frame shown at its end must
    not have come before the fault, nor after it."""
    recording = os.path.join(args.work_dir, f"{name}.keys")
    with open(recording, "w") as f:
        f.write("# a long game\n" + "enter\n" * LONG_REPLAY_ENTERS)
    run = Run(args, name, game_args=["--continue", recording])
    try:
        if run.frames():
            raise Missed("the replay was over before the harness found the window")
        cpu_before = run.cpu()
        fault_at = time.monotonic()
        if fault == "display":
            run.x.proc.send_signal(signal.SIGKILL)
            what = "the X server ended during a long replay"
            code, lines = 1, [f"torvel: lost the connection to the display {run.x.display}"]
        else:
            os.kill(run.game.pid, getattr(signal, fault))
            what = f"{fault} during a long replay"
            code, lines = 0, []
        result = check_end(run, what, fault_at, cpu_before, code, lines, REPLAY_ENDED_WITHIN)
        if run.frames():
            raise Failure(f"{what}: torvel presented a frame, so it ended only after the "
                          f"replay (logs in {run.dir})")
        return result
    finally:
        run.close()


def logout(args, name):
    """SIGTERM to the game and then to its X server, at once: exit code 0."""
    run = Run(args, name)
    try:
        run.window.settled()
        cpu_before = run.cpu()
        fault_at = time.monotonic()
        os.kill(run.game.pid, signal.SIGTERM)
        run.x.proc.send_signal(signal.SIGTERM)
        return check_end(run, "SIGTERM to torvel and its X server at once", fault_at,
                         cpu_before, 0, [])
    finally:
        run.close()


def frozen_display(args, name):
    """With the X server stopped, the SIGTERM's ending waits for it in vain; a
    second SIGTERM, as a user sends to a game that does not go, ends it."""
    run = Run(args, name)
    try:
        run.window.settled()
        run.x.proc.send_signal(signal.SIGSTOP)
        os.kill(run.game.pid, signal.SIGTERM)
        # The time a user takes to try again: not a wait for anything.
        time.sleep(0.2)
        if run.game.proc.poll() is not None:
            raise Missed(f"torvel ended with code {run.game.proc.returncode} on the first "
                         f"SIGTERM: its X server was not stopped in time")
        cpu_before = run.cpu()
        fault_at = time.monotonic()
        os.kill(run.game.pid, signal.SIGTERM)
        return check_end(run, "a second SIGTERM with the X server frozen", fault_at,
                         cpu_before, 0, [])
    finally:
        run.x.proc.send_signal(signal.SIGCONT)
        run.close()


def signal_in_video_start(args, name, then):
    """SIGTERM while the window's video starts, its X server stopped: once the
    server goes on (`then` "continue") the game ends with exit code 0, as soon
    as it can take the signal's SDL_QUIT; when the server dies instead ("kill")
    the failed start is no news after the signal, and the code stays 0."""
    run = Run(args, name, frozen=True)
    try:
        wait_for("torvel to take over SIGTERM", lambda: run.catches(signal.SIGTERM), 10)
        os.kill(run.game.pid, signal.SIGTERM)
        cpu_before = run.cpu()
        fault_at = time.monotonic()
        if then == "continue":
            run.x.proc.send_signal(signal.SIGCONT)
            what = "SIGTERM while the video starts, then the X server going on"
        else:
            run.x.proc.send_signal(signal.SIGKILL)
            what = "SIGTERM while the video starts, then the X server killed"
        return check_end(run, what, fault_at, cpu_before, 0, [])
    finally:
        run.close()


def sigint_inherited_ignored(args, name):
    """A non-interactive shell starts a background command with SIGINT ignored:
    SIGINT still ends the game."""
    run = Run(args, name, ignored=[signal.SIGINT])
    try:
        run.window.settled()
        cpu_before = run.cpu()
        fault_at = time.monotonic()
        os.kill(run.game.pid, signal.SIGINT)
        return check_end(run, "SIGINT, inherited as ignored", fault_at, cpu_before, 0, [])
    finally:
        run.close()


def sighup_under_nohup(args, name):
    """Under nohup (SIGHUP ignored) the game outlives its terminal's hang-up and
    still plays; SIGTERM ends it."""
    run = Run(args, name, ignored=[signal.SIGHUP])
    try:
        run.window.settled()
        os.kill(run.game.pid, signal.SIGHUP)
        run.window.press(["right"])
        _, shown = unscale(Image.decode(run.window.settled(), "xwd"))
        expected, _ = headless(args.headless, ["right"], run.dir, "right")
        compare(shown, expected, "a key typed after SIGHUP under nohup", run.dir)
        cpu_before = run.cpu()
        fault_at = time.monotonic()
        os.kill(run.game.pid, signal.SIGTERM)
        return check_end(run, "SIGHUP under nohup, then SIGTERM", fault_at, cpu_before, 0, [])
    finally:
        run.close()


def audio_removed(args, name):
    """SDL's disk audio driver writes to a pipe that the test reads; closing the
    pipe in the middle of the tone of "Illegal Move" makes the driver's next
    write fail, and SDL reports the device removed."""
    fifo = os.path.join(args.work_dir, f"{name}.fifo")
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    drain = Drain(reader)
    run = None
    try:
        run = Run(args, name, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=fifo)
        run.window.press(["enter"])  # a2 chosen
        run.window.settled()
        seen = len(run.frames())
        drain.close_on_sound()
        run.window.press(["up", "right", "enter"])  # a2-b3: "Illegal Move"
        # Each arrow key moves the cursor, a frame each (the read of its
        # first code changes nothing, and no frame is sent for it); then the
        # refusal's tone with its frame, then the frame after it.
        frames = wait_for("torvel to present the frames of the refusal and after it",
                          lambda: run.frames()[seen:] if len(run.frames()) >= seen + 4 else None,
                          10)
        before, tone, after = frames[1], frames[2], frames[3]
        closed = drain.closed_at.wait(5) and drain.closed_time
        if not closed:
            raise Failure("the refusal's tone never reached the audio pipe")
        # The tone starts just before its frame is shown; the frame before it
        # came with no sound at all.
        if not before < closed <= tone + EARLY * REFUSAL_MS / 1000:
            raise Missed(f"the harness closed the audio pipe {(closed - tone) * 1000:.0f} ms "
                         f"into the tone")
        line = "torvel: no sound: the audio device was removed"
        wait_for("torvel to report the audio device removed",
                 lambda: line in run.messages(), 5)
        lasted = (after - tone) * 1000
        # Drawing after the delay takes about 1 ms; closing the removed device
        # at once would wait 20 to 50 ms for SDL's audio thread. Each frame's
        # time is taken after its drawing, and the delay counts from before
        # it: the two drawings' lengths differ by a fraction of a millisecond.
        if not REFUSAL_MS - 2 <= lasted <= REFUSAL_MS + 10:
            raise Failure(f"with the audio device removed during it, the refusal's tone took "
                          f"{lasted:.1f} ms, not {REFUSAL_MS} ms")
        # Silent from now on, the game plays on: the pawn on b2 chosen, with its tone.
        run.window.press(["down", "enter"])
        _, shown = unscale(Image.decode(run.window.settled(), "xwd"))
        keys = ["enter", "up", "right", "enter", "down", "enter"]
        expected, _ = headless(args.headless, keys, run.dir, "after_removal")
        compare(shown, expected, "the game after the audio device was removed", run.dir)
        cpu_before = run.cpu()
        fault_at = time.monotonic()
        run.window.press(["esc"])
        result = check_end(run, "Esc after the audio device was removed", fault_at,
                           cpu_before, 0, [line])
        result["what"] = (f"audio device removed {(closed - tone) * 1000:.0f} ms into a "
                          f"{REFUSAL_MS} ms tone, which took {lasted:.1f} ms; then Esc")
        return result
    finally:
        drain.stop()
        if run:
            run.close()


class Drain(threading.Thread):
    """Drain reads the audio pipe so that the driver never blocks, and closes
    it on the first sound once close_on_sound is called."""

    def __init__(self, fd):
        super().__init__(daemon=True)
        self.fd, self.armed, self.stopping = fd, False, False
        self.closed_at, self.closed_time = threading.Event(), None
        self.start()

    def close_on_sound(self):
        self.armed = True

    def run(self):
        while not self.stopping and not self.closed_at.is_set():
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                data = b""
            if self.armed and data.strip(b"\0"):  # silence is all zero
                self.closed_time = time.time()
                os.close(self.fd)
                self.closed_at.set()
                return
            time.sleep(0.001)

    def stop(self):
        self.stopping = True
        self.join(5)
        if not self.closed_at.is_set():
            os.close(self.fd)


# --- running them -------------------------------------------------------------

def cases():
    """cases lists (name, function, arguments) for every case."""
    listed = []
    for signame, number in SIGNALS:
        for state in STATES:
            slug = state.replace(" ", "_").replace("'", "")
            listed.append((f"{signame}_{slug}", signal_case, (signame, number, state)))
    for n in range(REPEATS):
        how = signal.SIGTERM if n % 2 == 0 else signal.SIGKILL
        listed.append((f"display_lost{n}", display_lost, (how, "waiting for a key")))
        listed.append((f"logout{n}", logout, ()))
    for n in range(4):
        listed.append((f"display_lost_in_tone{n}", display_lost,
                       (signal.SIGKILL, "in a tone's delay")))
    for n in range(3):
        listed.append((f"frozen_display{n}", frozen_display, ()))
    listed.append(("window_destroyed", window_destroyed, ()))
    for then in ("continue", "kill"):
        listed.append((f"signal_in_video_start_{then}", signal_in_video_start, (then,)))
    for fault in ("SIGTERM", "SIGINT", "display"):
        listed.append((f"{fault}_in_long_replay", in_long_replay, (fault,)))
    listed.append(("sigint_inherited_ignored", sigint_inherited_ignored, ()))
    listed.append(("sighup_under_nohup", sighup_under_nohup, ()))
    listed.append(("audio_removed", audio_removed, ()))
    return listed


def run_case(job):
    args, name, function, extra = job
    missed = []
    for attempt in range(TIMED_TRIES):
        try:
            result = function(args, f"{name}-{attempt}", *extra)
            result["tries"] = attempt + 1
            result["missed"] = missed
            return name, result, None
        except Missed as miss:
            missed.append(str(miss))
        except Failure as failure:
            return name, None, str(failure)
    return name, None, f"missed in each of {TIMED_TRIES} tries: " + "; ".join(missed)


def worker_started():
    die_with_harness()  # and with it, this worker's X servers and games


def body(args, xserver):
    xserver.stop()  # every case has a server of its own
    jobs = [(args, name, function, extra) for name, function, extra in cases()]
    # Worker processes rather than threads: each starts its X servers and
    # games from a single thread, as a fork with a preparation step needs.
    pool = multiprocessing.get_context("fork").Pool(WORKERS, initializer=worker_started)
    try:
        outcomes = pool.map(run_case, jobs, chunksize=1)
        pool.close()
    except BaseException:
        pool.terminate()
        raise
    finally:
        pool.join()
    failures = [f"{name}: {error}" for name, _, error in outcomes if error]
    results = [result for _, result, _ in outcomes if result]
    for result in results:
        tries = f", {result['tries']} tries ({'; '.join(result['missed'])})" \
            if result["tries"] > 1 else ""
        print(f"{result['what']}: ended in {result['took'] * 1000:.0f} ms, "
              f"{result['cpu'] * 1000:.0f} ms of CPU{tries}")
    for kind in ("the X server ended", "SIGTERM to torvel and its X server"):
        times = [r["took"] for r in results if r["what"].startswith(kind)]
        if times:
            print(f"{kind}: {len(times)} runs, ended in {min(times) * 1000:.0f} to "
                  f"{max(times) * 1000:.0f} ms")
    if failures:
        raise Failure(f"{len(failures)} of {len(jobs)} cases failed:\n" + "\n".join(failures))


if __name__ == "__main__":
    sys.exit(main(__doc__, body, tools=("Xvfb", "xdotool", "xwd", "convert", "openbox", "xprop",
                                        "xlogo")))
