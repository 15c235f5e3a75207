#!/usr/bin/env python3
"""The keypad in the real window, through real X key events (XTEST): with
NumLock off its arrows (and Enter) play as the arrow keys do, to the same
screen and key codes as torvel-headless's for the arrows; with NumLock on the
same keys type their digits, read as the characters they are."""

import os
import sys

from desktop import started
from harness import main
from pictures import Image, compare, headless, unscale
from support import Failure, read_text, wait_for

# b2-b4 played with the keypad, then the cursor to a3: its arrows as the tokens they stand for.
KEYPAD = ["KP_Right", "KP_Enter", "KP_Up", "KP_Up", "KP_Enter", "KP_Left", "KP_Down"]
TOKENS = ["right", "enter", "up", "up", "enter", "left", "down"]
# With NumLock on, the keys of KP_Up and KP_Right type 8 and 6.
DIGITS = [("KP_Up", "56"), ("KP_Right", "54")]


def keys_read(path):
    return [line for line in read_text(path).splitlines() if line.startswith("key ")]


def body(args, xserver):
    log = os.path.join(args.work_dir, "window.log")
    with started(args, xserver, "keypad", TORVEL_EVENT_LOG=log) as (game, window):
        window.settled()
        window.press_x(*KEYPAD)
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        expected, want = headless(args.headless, TOKENS, args.work_dir, "arrows")
        compare(shown, expected, "the keypad with NumLock off", args.work_dir)
        want_keys = [line for line in want if line.startswith("key ")]
        if keys_read(log) != want_keys:
            raise Failure(f"the keypad's keys were read as {keys_read(log)}, not as the "
                          f"arrows' {want_keys}")
        print(f"NumLock off: {' '.join(KEYPAD)} read as {' '.join(TOKENS)}")

        window.press_x("Num_Lock")
        window.press_x(*[key for key, _ in DIGITS])
        digits = [f"key {code}" for _, code in DIGITS]
        wait_for("the digits to be read", lambda: len(keys_read(log)) >= len(want_keys) + 2, 15)
        if keys_read(log)[len(want_keys):] != digits:
            raise Failure(f"with NumLock on the keypad gave {keys_read(log)[len(want_keys):]}, "
                          f"not the digits {digits}")
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        expected, _ = headless(args.headless, TOKENS + [c for _, c in DIGITS], args.work_dir,
                               "digits")
        compare(shown, expected, "the keypad with NumLock on", args.work_dir)
        print(f"NumLock on: {' '.join(k for k, _ in DIGITS)} read as {' '.join(digits)}")
        window.press(["esc"])
        code = game.wait_exit("Esc was typed")
        if code != 0:
            raise Failure(f"Esc ended torvel with code {code}:\n{game.stderr()}")


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
