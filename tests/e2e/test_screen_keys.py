#!/usr/bin/env python3
"""Screen and keys: torvel in a real window, driven by real X key events, shows
exactly what torvel-headless draws for the same keys at every stop of a short
game, scaled by a whole multiple (a square's name typed moving the cursor
there too); Esc then ends it with exit code 0."""

import sys

from desktop import started
from harness import main
from pictures import Image, compare, headless, texts, unscale
from support import Failure

# The game as stops: after each, the settled window must show the headless
# picture of every key typed so far. Code 72 is a capital H, typed with Shift.
STOPS = [
    ("start-up", []),
    ("a2 chosen, the cursor up by a capital H and an arrow", ["enter", "72", "up"]),
    ("a2-a4 played and the computer's answer", ["enter"]),
    ("b2-b5 refused", ["right", "down", "down", "enter", "up", "up", "up", "enter"]),
    ("b2-c2 refused", ["down", "down", "down", "enter", "right", "enter"]),
    ("the cursor to e4, the square's name typed (e, 4)", ["101", "52"]),
]
REFUSALS = ("Illegal Move", "Cant Take your Own")
SCALE = 2  # the largest whole multiple of 640 x 480 that fits 1920 x 1200


def body(args, xserver):
    with started(args, xserver, "screen_keys") as (game, window):
        typed = []
        for number, (label, tokens) in enumerate(STOPS):
            window.press(tokens)
            typed += tokens
            scale, shown = unscale(Image.decode(window.settled(), "xwd"))
            if scale != SCALE:
                raise Failure(f"the window shows the screen {scale}x on a 1920 x 1200 "
                              f"desktop, not {SCALE}x")
            expected, log = headless(args.headless, typed, args.work_dir, f"stop{number}")
            compare(shown, expected, f"stop {number} ({label})", args.work_dir)
            print(f"stop {number}, {label}: identical to torvel-headless ({scale}x window)")
        missing = [r for r in REFUSALS if r not in texts(log)]
        if missing:
            raise Failure(f"the key script never got {missing}: it no longer tests a refusal")
        window.press(["esc"])
        code = game.wait_exit("Esc was typed")
        if code != 0:
            raise Failure(f"Esc ended torvel with exit code {code}, not 0:\n{game.stderr()}")
        print("Esc: exit code 0")


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
