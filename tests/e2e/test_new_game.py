#!/usr/bin/env python3
"""F2 and the notices in the real window. The window's own event log
(TORVEL_EVENT_LOG) must read as torvel-headless's for the same keys, and F2
must start it again with the start-up: a "newgame" line, then exactly the log
of a fresh game, the screen a fresh game's, the start-up tone heard again
(SDL's disk audio). F2 typed while a tone sounds drops the keys not read yet.
A refusal is repeated in the title ("Torvel — Illegal Move") for a few
seconds; a king taken stays there ("Torvel — your king has been taken (F2:
new game)") until F2 takes it away."""

import os
import signal
import sys
import time

from desktop import started
from harness import main
from pictures import Image, compare, headless, unscale
from support import Failure, read_text, wait_for
from tones import find_pitched_tones, read_s16le

RATE = 44100
DASH = " \u2014 "
KING_LOST = "Torvel" + DASH + "your king has been taken (F2: new game)"
# e2-e4, Ke1-e2, Ke2-e3: Black's queen takes the king on e3.
KING_LOSING = ["click", "e2", "click", "e4", "click", "e1", "click", "e2", "click", "e2",
               "click", "e3"]


def log_lines(path):
    return read_text(path).splitlines()


def reference(args, tokens, name):
    """reference: torvel-headless's screen and log for the tokens, without its eof."""
    picture, log = headless(args.headless, tokens, args.work_dir, name)
    if not log or log[-1] != "eof":
        raise Failure(f"torvel-headless's log for {tokens} does not end with eof")
    return picture, log[:-1]


class Game:
    """Game follows the window: its screen, its log, and what was typed since
    the last new game."""

    def __init__(self, args, window, log):
        self.args, self.window, self.log = args, window, log
        self.before = []  # the log up to the last new game
        self.typed = []
        self.count = 0

    def check(self, label):
        _, shown = unscale(Image.decode(self.window.settled(), "xwd"))
        self.count += 1
        expected, want = reference(self.args, self.typed, f"stop{self.count}")
        compare(shown, expected, label, self.args.work_dir)
        got = log_lines(self.log)
        if got != self.before + want:
            raise Failure(f"{label}: the window's log differs from torvel-headless's; "
                          f"first difference at line {first_difference(got, self.before + want)} "
                          f"(logs in {self.args.work_dir})")
        print(f"{label}: the screen and the log ({len(got)} lines) are torvel-headless's")

    def new_game(self, pressed_while=None):
        """new_game presses F2 and follows the log into the new game."""
        self.window.press_x(pressed_while or "F2")
        wait_for("the window's log to show the new game",
                 lambda: "newgame" in log_lines(self.log)[len(self.before):], 15)
        self.before = log_lines(self.log)[:log_lines(self.log).index("newgame", len(self.before)) + 1]
        self.typed = []


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"{i + 1}: {x!r} against {y!r}"
    return f"{min(len(a), len(b)) + 1}: one log ends there"


def body(args, xserver):
    log = os.path.join(args.work_dir, "window.log")
    raw = os.path.join(args.work_dir, "new_game.raw")
    with started(args, xserver, "new_game", TORVEL_EVENT_LOG=log, SDL_AUDIODRIVER="disk",
                 SDL_DISKAUDIOFILE=raw) as (game, window):
        g = Game(args, window, log)
        g.check("start-up")
        window.press(["enter", "up", "up", "enter"])
        g.typed += ["enter", "up", "up", "enter"]
        g.check("a2-a4 and the computer's answer")

        g.new_game()
        g.check("F2: a new game")
        # The game before is kept: until the new game's first move the title
        # says how to go back to it.
        if window.title() != "Torvel" + DASH + "the game before is kept: Backspace goes back to it":
            raise Failure(f"the title after F2 is {window.title()!r}")

        # F2 while the tone of a chosen piece sounds: the keys typed before it
        # and not read yet are dropped, the key after it is the new game's.
        # The keys are typed with the game stopped, so that they all come at
        # once: the first Enter is read, and the rest arrive during its tone.
        os.kill(game.pid, signal.SIGSTOP)
        try:
            window.press_x("--delay", "0", "Return", "Up", "Up", "Return", "F2", "Return")
        finally:
            os.kill(game.pid, signal.SIGCONT)
        wait_for("the window's log to show the new game",
                 lambda: "newgame" in log_lines(log)[len(g.before):], 15)
        lines = log_lines(log)
        cut = lines.index("newgame", len(g.before))
        read = [l.split()[1] for l in lines[len(g.before):cut] if l.startswith("key ")]
        _, old = reference(args, ["enter"], "before_f2")
        if lines[len(g.before):cut] != old:
            raise Failure(f"the game left by F2 read the key codes {read}, not only the first "
                          f"Enter: the keys typed before F2 during its tone were not dropped")
        print(f"F2 during the tone: the old game read only the first Enter ({read}); "
              f"the 5 key codes typed after it, before F2, were dropped")
        g.before = lines[:cut + 1]
        g.typed = ["enter"]
        g.check("the key typed after F2 in the new game")

        # A refusal in the title, for a few seconds.
        g.new_game()
        illegal = "Torvel" + DASH + "Illegal Move"
        board_clicks(window, ["g1", "g4"])
        g.typed += ["click", "g1", "click", "g4"]
        shown_at = time.monotonic()
        window.wait_title("the refusal in the title", lambda t: t == illegal)
        window.wait_title("the title back to Torvel", lambda t: t == "Torvel", timeout=15)
        print(f"\"{illegal}\" shown, gone after about {time.monotonic() - shown_at:.1f} s")
        g.check("g1-g4 refused")

        # A king taken: told until F2.
        board_clicks(window, [s for s in KING_LOSING if s != "click"])
        g.typed += KING_LOSING
        window.wait_title("the taken king in the title", lambda t: t == KING_LOST)
        g.check("the White king taken")
        if window.title() != KING_LOST:
            raise Failure(f"the king's notice did not stay: the title is {window.title()!r}")
        g.new_game()
        window.wait_title("the title back to Torvel after F2", lambda t: t == "Torvel")
        g.check("F2 after the king was taken")

        window.press(["esc"])
        code = game.wait_exit("Esc was typed")
        if code != 0:
            raise Failure(f"Esc ended torvel with code {code}:\n{game.stderr()}")
        if log_lines(log)[-1] != "exit 0":
            raise Failure(f"the window's log does not end with exit 0: {log_lines(log)[-3:]}")
    check_start_up_tones(raw, log_lines(log).count("sound 600"))


def board_clicks(window, squares):
    """board_clicks clicks the middles of squares, the picture 2x and centred."""
    width, height = window.size()
    left, top = (width - 1280) // 2, (height - 960) // 2
    window.click(*[(left + 2 * (40 * (ord(s[0]) - 96) - 10 + 20),
                    top + 2 * (450 - 40 * int(s[1]) + 20)) for s in squares])


def check_start_up_tones(raw, start_ups):
    tones = find_pitched_tones(read_s16le(raw), RATE)
    heard = [t for t in tones if abs(t.hz - 600) <= 12 and abs(t.length_ms - 80) <= 20]
    if len(heard) != start_ups:
        raise Failure(f"{len(heard)} start-up tones heard, not {start_ups}: "
                      + "; ".join(str(t) for t in tones))
    print(f"the start-up tone heard {len(heard)} times, once for each start-up")


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
