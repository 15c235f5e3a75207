#!/usr/bin/env python3
"""Keys typed ahead are never dropped silently. With torvel stopped
(SIGSTOP) while it waits for a key, Enter twice (a refusal: "Cant Take your
Own") and then thousands of arrows are typed; once it goes on, the
refusal's wait takes in everything typed meanwhile. 2,000 arrows are all
read: the window's event log is torvel-headless's for the same keys, line for
line. 5,000 arrows and a Backspace are more than the queue holds: the title
says how many keys were dropped, the log reads the arrows before those, and
the takeback typed last is read all the same."""

import os
import random
import re
import signal
import sys

from desktop import started
from harness import main
from pictures import Image, compare, headless, unscale
from support import Failure, read_text, wait_for

FIRST_MOVE = ["right", "right", "right", "right", "enter", "up", "up", "enter"]  # e2-e4
REFUSAL = ["enter", "enter"]  # on e4's pawn: "Cant Take your Own"
ARROWS = ["up", "down", "left", "right"]


def arrows(count, seed):
    rng = random.Random(seed)
    return [rng.choice(ARROWS) for _ in range(count)]


def log_lines(path):
    return read_text(path).splitlines()


def typed_while_stopped(game, window, tokens, extra_x_keys=()):
    """typed_while_stopped types the tokens (and X keys after them) into the
    window while torvel is stopped, then lets it go on."""
    window.settled()
    os.kill(game.pid, signal.SIGSTOP)
    try:
        window.press(tokens, delay_ms=0)
        if extra_x_keys:
            window.press_x(*extra_x_keys)
    finally:
        os.kill(game.pid, signal.SIGCONT)


def reference_log(args, tokens, name):
    _, log = headless(args.headless, tokens, args.work_dir, name)
    if not log or log[-1] != "eof":
        raise Failure(f"torvel-headless's log for {name} does not end with eof")
    return log[:-1]


def all_read(args, xserver):
    log = os.path.join(args.work_dir, "all.log")
    with started(args, xserver, "all_read", game_args=["--integer-scale"],
                 TORVEL_EVENT_LOG=log) as (game, window):
        window.press(FIRST_MOVE)
        burst = REFUSAL + arrows(2000, 1)
        typed_while_stopped(game, window, burst)
        tokens = FIRST_MOVE + burst
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        expected, _ = headless(args.headless, tokens, args.work_dir, "all_read")
        compare(shown, expected, "after 2,000 arrows typed ahead", args.work_dir)
        want = reference_log(args, tokens, "all_read_log")
        if log_lines(log) != want:
            raise Failure("2,000 arrows typed ahead: the window's log is not torvel-headless's "
                          f"({len(log_lines(log))} lines against {len(want)})")
        if "dropped" in window.title():
            raise Failure(f"2,000 arrows typed ahead: a drop was told: {window.title()}")
        print(f"2,000 arrows typed ahead during a refusal: all read ({len(want)} log lines "
              f"as torvel-headless's), the screen identical")


def overflow(args, xserver):
    log = os.path.join(args.work_dir, "overflow.log")
    with started(args, xserver, "overflow", game_args=["--integer-scale"],
                 TORVEL_EVENT_LOG=log) as (game, window):
        window.press(FIRST_MOVE)
        many = arrows(5000, 2)
        typed_while_stopped(game, window, REFUSAL + many, ["BackSpace"])
        title = window.wait_title("the title to tell of dropped keys",
                                  lambda t: "typed ahead were dropped" in t)
        dropped = int(re.search(r"(\d+) keys typed ahead were dropped", title).group(1))
        read = len(many) - dropped
        if not 0 < read < len(many):
            raise Failure(f"the title tells {dropped} of {len(many)} arrows dropped")
        tokens = FIRST_MOVE + REFUSAL + many[:read] + ["takeback"]
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        expected, _ = headless(args.headless, tokens, args.work_dir, "overflow")
        compare(shown, expected, "after the arrows that fitted and the takeback", args.work_dir)
        want = reference_log(args, tokens, "overflow_log")
        got = log_lines(log)
        if got != want:
            raise Failure(f"5,000 arrows and a Backspace typed ahead: the window's log is not "
                          f"torvel-headless's for the {read} arrows told read and the takeback "
                          f"({len(got)} lines against {len(want)})")
        print(f"5,000 arrows and a Backspace typed ahead: '{title}'; the {read} arrows before "
              f"them read, and the takeback")


def body(args, xserver):
    all_read(args, xserver)
    overflow(args, xserver)


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
