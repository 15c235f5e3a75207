#!/usr/bin/env python3
"""Keys typed while torvel is busy are not lost: two bursts of keys typed at
once (xdotool --delay 0) while a tone sounds and the computer thinks must
leave exactly the screen that torvel-headless draws for the same keys."""

import sys

from desktop import started
from harness import main
from pictures import Image, compare, headless, unscale

# Every key changes the final screen except the lower-case h (104), which must
# do nothing, unlike the capital H (72) typed just before it. The same key
# twice in a row, at once, is what a key-repeat detector could swallow.
BURSTS = [
    # a2 chosen (its tone sounds meanwhile), a2-a4 played: the computer's turn.
    ["enter", "up", "up", "enter"],
    # The cursor to d2 by arrows and letters, d2-d4 played, the cursor moves on.
    ["right", "right", "right", "down", "down", "72", "104", "80", "enter",
     "up", "up", "enter", "75", "77", "left", "left", "down"],
]


def body(args, xserver):
    with started(args, xserver, "busy_keys") as (game, window):
        for burst in BURSTS:
            window.press(burst, delay_ms=0)
        typed = [key for burst in BURSTS for key in burst]
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        expected, _ = headless(args.headless, typed, args.work_dir, "bursts")
        compare(shown, expected, "after the bursts", args.work_dir)
        print(f"{len(typed)} keys typed in {len(BURSTS)} bursts: the screen is identical "
              f"to torvel-headless's")
        game.check_running("the harness checked its screen")


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
