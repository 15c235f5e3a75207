"""The real program on a real X server: an Xvfb of its own on a free display,
torvel running in it, its window found and focused, keys typed with real X
key events (xdotool, through XTEST, to the focused window) and the window
grabbed with xwd."""

import os
import signal
import subprocess
import time
from contextlib import contextmanager

from support import Failure, die_with_harness, read_text, run, stop_process, wait_for

SCREEN = "1920x1200x24"  # depth 24: lower depths quantise the palette
LSAN_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")

# The headless runner's key names, as X key names for xdotool.
KEY_NAMES = {"up": "Up", "down": "Down", "left": "Left", "right": "Right",
             "enter": "Return", "esc": "Escape"}


class XServer:
    """An Xvfb of its own on the first free display, with -noreset so that the
    server keeps its state when its last client leaves."""

    def __init__(self, workdir, screen=SCREEN, name="xvfb"):
        self.log_path = os.path.join(workdir, f"{name}.log")
        reader, writer = os.pipe()
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(writer), "-screen", "0", screen,
                 "-noreset", "-nolisten", "tcp"],
                pass_fds=[writer], stdout=log, stderr=log,
                preexec_fn=die_with_harness)
        os.close(writer)
        try:
            number = self._read_display(reader)
        finally:
            os.close(reader)
        self.display = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("XAUTHORITY", None)  # the server was started without -auth

    def _read_display(self, reader):
        os.set_blocking(reader, False)
        text = b""

        def ready():
            nonlocal text
            if self.proc.poll() is not None:
                raise Failure(f"Xvfb exited with code {self.proc.returncode} before "
                              f"it was ready: {read_text(self.log_path)}")
            try:
                text += os.read(reader, 64)
            except BlockingIOError:
                pass
            return text.endswith(b"\n")
        wait_for("Xvfb to report its display number", ready, 20)
        return int(text)

    def stop(self):
        stop_process(self.proc)

    def xdotool(self, *args):
        done = run(["xdotool", *args], env=self.env)
        return done.returncode, done.stdout.decode(errors="replace").strip()


# Where the window opens in the tests unless one asks for the player's first
# run: at twice the screen's size, as a player may have left it, so that the
# pictures are whole multiples to compare pixel for pixel (the first size is
# test_window_place's).
TEST_PLACE = "torvel-window 1 320 120 1280 960 windowed\n"


def keep_place(state_home, place):
    """keep_place leaves the window's place in a state folder, unless one is
    there already."""
    folder = os.path.join(state_home, "torvel")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    path = os.path.join(folder, "window")
    if not os.path.lexists(path):
        with open(path, "w") as f:
            f.write(place)


class Game:
    """One run of torvel with its standard output and error in files; the
    signals in `ignored` start out ignored, as a shell can hand them on."""

    def __init__(self, binary, workdir, name, env, args=(), ignored=(), place=TEST_PLACE):
        self.name = name
        self.out_path = os.path.join(workdir, f"{name}.stdout")
        self.err_path = os.path.join(workdir, f"{name}.stderr")
        self.started = time.monotonic()
        # The game kept between runs goes to a folder of the run's own unless
        # the test gives one, so that runs never share (or lock) one.
        if "XDG_STATE_HOME" not in env:
            env = dict(env, XDG_STATE_HOME=os.path.join(workdir, f"{name}.state"))
        self.state_home = env["XDG_STATE_HOME"]
        if place:
            keep_place(self.state_home, place)

        def prepare():
            die_with_harness()
            for number in ignored:
                signal.signal(number, signal.SIG_IGN)
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.proc = subprocess.Popen([binary, *args], cwd=workdir, env=env,
                                         stdin=subprocess.DEVNULL, stdout=out,
                                         stderr=err, preexec_fn=prepare)
        self.pid = self.proc.pid

    def stderr(self):
        return read_text(self.err_path)

    def check_running(self, doing):
        """check_running fails when the program has already ended."""
        code = self.proc.poll()
        if code is not None:
            raise Failure(f"torvel ended with code {code} while {doing}; "
                          f"its standard error:\n{self.stderr()}")

    def wait_exit(self, after, timeout=10):
        """wait_exit waits for the program to end and returns its exit code."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"torvel was still running {timeout} s after {after}")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def main_thread(self):
        """main_thread gives the main thread's state letter and CPU time in ns."""
        base = f"/proc/{self.pid}/task/{self.pid}"
        try:
            with open(f"{base}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            with open(f"{base}/schedstat") as f:
                cpu = int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            self.check_running("the harness read its CPU time")
            raise
        return state, cpu


class Window:
    """The game's mapped and focused window on a server."""

    def __init__(self, xserver, game, timeout=30, title=None):
        self.x = xserver
        self.game = game

        def mapped():
            game.check_running("the harness waited for its window")
            # A title of more than plain letters (a notice with a dash) is not
            # matched by name in every locale: None, by default, finds the
            # window by its class instead.
            how = ["--name", title] if title is not None else ["--class", "^torvel$"]
            rc, out = xserver.xdotool("search", "--onlyvisible", *how)
            return out.split()[0] if rc == 0 and out else None
        self.id = wait_for(f"the window titled {title or 'anything'} to be mapped", mapped,
                           timeout)

        # Without a window manager SDL gives its window the focus itself, just
        # after mapping it; keys sent before that would go nowhere.
        def focused():
            game.check_running("the harness waited for its window to get the focus")
            rc, out = xserver.xdotool("getwindowfocus")
            return rc == 0 and out == self.id
        wait_for(f"the Torvel window {self.id} to get the keyboard focus", focused, timeout)

    def grab(self):
        """grab gives the window's pixels as an xwd dump."""
        done = run(["xwd", "-id", self.id, "-silent", "-nobdrs"], env=self.x.env)
        if done.returncode != 0 or not done.stdout:
            self.game.check_running("the harness grabbed its window")
            raise Failure(f"xwd could not grab window {self.id}: {done.stderr.decode(errors='replace')}")
        return done.stdout

    def settled(self, timeout=30, quiet=0.3):
        """settled waits until the program is blocked (its main thread asleep
        and using no CPU for `quiet` seconds, longer than any tone) and two
        grabs in a row are identical, and returns the last grab."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            self._wait_idle(deadline, quiet)
            _, before = self.game.main_thread()
            first, second = self.grab(), self.grab()
            state, after = self.game.main_thread()
            if first == second and before == after and state in "SD":
                return second
            last = (first == second, after - before, state)
        detail = "never" if last is None else (
            f"last try: grabs identical={last[0]}, CPU used between them={last[1]} ns, "
            f"thread state {last[2]}")
        raise Failure(f"the screen did not settle with torvel waiting for a key within "
                      f"{timeout} s ({detail})")

    def _wait_idle(self, deadline, quiet):
        state, cpu = self.game.main_thread()
        since = time.monotonic()
        while True:
            self.game.check_running("the harness waited for it to become idle")
            time.sleep(0.02)
            now_state, now_cpu = self.game.main_thread()
            now = time.monotonic()
            if now_cpu != cpu or now_state not in "SD":
                cpu, since = now_cpu, now
            elif now - since >= quiet:
                return
            if now > deadline:
                raise Failure(f"torvel's main thread did not stay asleep for {quiet} s "
                              f"(state {now_state}): it is not blocked waiting for a key")

    def press(self, tokens, delay_ms=None):
        """press types key-script tokens with real X key events, in one xdotool call."""
        if not tokens:
            return
        args = ["key"]
        if delay_ms is not None:
            args += ["--delay", str(delay_ms)]
        rc, out = self.x.xdotool(*args, *[x_key(t) for t in tokens])
        if rc != 0:
            raise Failure(f"xdotool could not type {tokens}: {out}")

    def press_x(self, *names):
        """press_x presses X keys by their xdotool names (F11, alt+Return, ...)."""
        rc, out = self.x.xdotool("key", *names)
        if rc != 0:
            raise Failure(f"xdotool could not press {names}: {out}")

    def click(self, *points):
        """click moves the pointer to each (x, y) of the window in turn and
        clicks the left button there, all in one xdotool call."""
        args = []
        for x, y in points:
            args += ["mousemove", "--window", self.id, str(x), str(y), "click", "1"]
        rc, out = self.x.xdotool(*args)
        if rc != 0:
            raise Failure(f"xdotool could not click at {points}: {out}")

    def title(self):
        rc, out = self.x.xdotool("getwindowname", self.id)
        if rc != 0:
            self.game.check_running("the harness read its window title")
            raise Failure(f"xdotool could not read the title of window {self.id}: {out}")
        return out

    def wait_title(self, what, test, timeout=15, read=None):
        """wait_title waits until test(title) holds and returns the title,
        read by `read` when given (else by title())."""
        seen = []

        def probe():
            title = (read or self.title)()
            if not seen or seen[-1] != title:
                seen.append(title)
            return title if test(title) else None
        try:
            return wait_for(what, probe, timeout)
        except Failure as failure:
            raise Failure(f"{failure}; titles seen: {seen}")

    def size(self):
        """size gives the window's width and height in pixels."""
        rc, out = self.x.xdotool("getwindowgeometry", "--shell", self.id)
        fields = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        if rc != 0 or "WIDTH" not in fields:
            self.game.check_running("the harness read its window size")
            raise Failure(f"xdotool could not read the size of window {self.id}: {out}")
        return int(fields["WIDTH"]), int(fields["HEIGHT"])


def x_key(token):
    """x_key names the X key that gives a key-script token; a capital letter is
    typed with Shift."""
    if token in KEY_NAMES:
        return KEY_NAMES[token]
    ch = chr(int(token))
    if "A" <= ch <= "Z":
        return "shift+" + ch.lower()
    if ch.isascii() and ch.isalnum():
        return ch
    raise Failure(f"no X key for key code {token}")


def game_env(base, **extra):
    """game_env is the game's environment, from `base`: the dummy audio driver
    unless a test asks for another, and, for the sanitizer build, the
    suppressions of leaks in the system libraries under SDL."""
    env = dict(base, SDL_AUDIODRIVER="dummy")
    lsan = [o for o in env.get("LSAN_OPTIONS", "").split(":") if o]
    env["LSAN_OPTIONS"] = ":".join(lsan + [f"suppressions={LSAN_SUPPRESSIONS}",
                                           "print_suppressions=0"])
    env.update(extra)
    return env


@contextmanager
def started(args, xserver, name, game_args=(), place=TEST_PLACE, title=None, **extra_env):
    """started runs torvel on the server and yields it with its window, found
    by its title (a regular expression; None: whatever its title)."""
    # The x11 video driver by name: SDL otherwise falls back to a window-less
    # driver without a word.
    env = game_env(xserver.env, SDL_VIDEODRIVER="x11", **extra_env)
    game = Game(args.game, args.work_dir, name, env, game_args, place=place)
    try:
        yield game, Window(xserver, game, title=title)
    finally:
        game.stop()
