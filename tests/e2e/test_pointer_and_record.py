#!/usr/bin/env python3
"""Clicks and recorded games in the real window. Real left clicks (xdotool
mousemove and click, through XTEST) on squares play moves, also in a window
with a black border around the picture and in a burst while the computer
thinks; clicks beside the board do nothing: the screen is at every stop
torvel-headless's for the same clicks and keys. The game is recorded with
--record, and torvel-headless replays the recording to the window's final
screen pixel for pixel; torvel --continue on it shows that screen again and
goes on, adding to the file, which then replays to the new final screen; a
long generated game (300,000 seeded random keys and clicks) goes on at the
screen torvel-headless ends it with. A
recording on a disk that fills up (a tmpfs of one page, mounted when run as
root) is told in the title, which keeps telling it after a new game, and the
file still replays."""

import os
import random
import subprocess
import sys

from desktop import started
from harness import main
from pictures import HEIGHT, WIDTH, Image, compare, headless, headless_file, unscale
from support import Failure, read_text, wait_for

# The screen by whole multiples only (--integer-scale), so that every stop is
# compared pixel for pixel.
SCALE = 2                 # 1920 x 1200: the window opens at 1280 x 960
BORDERED = (1400, 1040)   # resized: the 2x picture from (60, 40), black around it


class Board:
    """Board turns squares into points of the window, for the picture at
    SCALE centred in a window of the given size."""

    def __init__(self, size):
        self.left = (size[0] - WIDTH * SCALE) // 2
        self.top = (size[1] - HEIGHT * SCALE) // 2

    def pixel(self, x, y):
        """pixel: the window point in the middle of screen pixel (x, y)."""
        return self.left + SCALE * x + SCALE // 2, self.top + SCALE * y + SCALE // 2

    def square(self, name, dx=20, dy=20):
        """square: a point of the square named like "e4", dx, dy pixels from
        its top-left corner (the middle by default)."""
        file, rank = ord(name[0]) - ord("a") + 1, int(name[1])
        return self.pixel(40 * file - 10 + dx, 450 - 40 * rank + dy)


def clicks(squares):
    """clicks: the key-script tokens of clicks on these squares."""
    return [t for s in squares for t in ("click", s)]


def check_screen(args, window, typed, label, number):
    scale, shown = unscale(Image.decode(window.settled(), "xwd"))
    if scale != SCALE:
        raise Failure(f"{label}: the screen is shown {scale}x, not {SCALE}x")
    expected, _ = headless(args.headless, typed, args.work_dir, f"stop{number}")
    compare(shown, expected, label, args.work_dir)
    print(f"{label}: identical to torvel-headless")
    return shown


def replay(args, recording, name):
    """replay runs torvel-headless on the recording and gives its final screen."""
    picture, _ = headless_file(args.headless, recording, os.path.join(args.work_dir, f"{name}.png"))
    return picture


def record(args, xserver, recording):
    """record plays a game with clicks and keys under --record; the final screen."""
    with started(args, xserver, "record",
                 game_args=["--integer-scale", "--record", recording]) as (game, window):
        board = Board(window.size())
        typed = []
        number = 0

        def stop(label):
            nonlocal number
            number += 1
            return check_screen(args, window, typed, label, number)

        stop("start-up")
        window.click(board.square("e2"), board.square("e4", 1, 38))
        typed += clicks(["e2", "e4"])
        stop("e2-e4 by two clicks (the second near e4's corner)")

        # Beside the board: the panel, the frame, the letters; nothing happens.
        window.click(board.pixel(500, 300), board.pixel(27, 300), board.pixel(200, 460))
        window.press(["up"])
        typed += ["up"]
        stop("clicks beside the board, then a key")

        rc, out = xserver.xdotool("windowsize", "--sync", window.id, *map(str, BORDERED))
        if rc != 0:
            raise Failure(f"xdotool could not resize the window: {out}")
        wait_for("the window to take its new size", lambda: window.size() == BORDERED, 15)
        board = Board(BORDERED)
        window.click((board.left - 3, board.top + 600))  # the black border: nothing
        window.click(board.square("g1", 0, 0), board.square("f3", 39, 39))
        typed += clicks(["g1", "f3"])
        stop("g1-f3 by clicks at square corners, in a window with a border")

        # A move and the next one's clicks at once: the second comes while
        # the computer thinks about the first.
        window.click(board.square("d2"), board.square("d4"), board.square("c1"),
                     board.square("f4"))
        typed += clicks(["d2", "d4", "c1", "f4"])
        window.press(["right", "up"])
        typed += ["right", "up"]
        final = stop("two moves by clicks in a burst, then keys")

        window.press(["esc"])
        code = game.wait_exit("Esc was typed")
        if code != 0:
            raise Failure(f"Esc ended torvel --record with code {code}:\n{game.stderr()}")
    return final


def go_on(args, xserver, recording, final):
    """go_on continues the recorded game and checks what it adds."""
    with started(args, xserver, "continue", game_args=["--continue", recording]) as (game, window):
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        compare(shown, final, "torvel --continue: the recorded game's screen", args.work_dir)
        print("torvel --continue shows the recorded game's final screen")
        board = Board(window.size())
        window.click(board.square("f4"), board.square("c7"))
        window.press(["left", "enter"])
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        window.press(["esc"])
        code = game.wait_exit("Esc was typed")
        if code != 0:
            raise Failure(f"Esc ended torvel --continue with code {code}:\n{game.stderr()}")
    compare(replay(args, recording, "continued"), shown,
            "the continued recording replayed by torvel-headless", args.work_dir)
    print("the continued recording replays to the window's final screen")


def long_game(args, xserver):
    """long_game goes on with a long generated game, read from the file as it
    is replayed, and compares the screen it shows with the runner's."""
    rng = random.Random(25)
    squares = [f + r for f in "abcdefgh" for r in "12345678"]
    tokens = []
    while len(tokens) < 300000:
        pick = rng.randrange(12)
        tokens.append("click " + rng.choice(squares) if pick == 0 else
                      ["up", "down", "left", "right", "enter"][pick % 5])
    recording = os.path.join(args.work_dir, "long.keys")
    with open(recording, "w") as f:
        f.write("# a long generated game\n" + "\n".join(tokens) + "\n")
    expected = replay(args, recording, "long")
    with started(args, xserver, "long", game_args=["--continue", recording]) as (game, window):
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        compare(shown, expected, "torvel --continue of a long generated game", args.work_dir)
        window.press(["esc"])
        code = game.wait_exit("Esc was typed")
        if code != 0:
            raise Failure(f"Esc ended torvel --continue with code {code}:\n{game.stderr()}")
    print(f"a long generated game ({len(tokens)} keys and clicks) goes on at the runner's screen")


STOPPED = "the game is no longer recorded: cannot write"


def full_disk(args, xserver):
    """full_disk records on a disk that fills after the first key."""
    disk = os.path.join(args.work_dir, "tiny")
    os.makedirs(disk, exist_ok=True)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4k", "tmpfs", disk],
                             capture_output=True)
    if mounted.returncode != 0:
        print("the full disk is not tried: a small tmpfs cannot be mounted here (it needs "
              f"root): {mounted.stderr.decode(errors='replace').strip()}")
        return
    try:
        # A file of comments alone is an empty game; this one fills its
        # page, the disk's only one, but for the first key.
        recording = os.path.join(disk, "game.keys")
        with open(recording, "w") as f:
            f.write("#" * 4088 + "\n")
        with started(args, xserver, "full-disk", game_args=["--record", recording]) as (game,
                                                                                        window):
            window.press(["up", "up", "right"])
            window.wait_title("the title to tell the recording stopped",
                              lambda t: STOPPED in t and t.endswith("the disk is full"))
            window.press_x("F2")
            window.press(["up"])
            window.settled()
            title = window.title()
            if STOPPED not in title:
                raise Failure(f"after a new game the title no longer tells it: {title!r}")
            window.press(["esc"])
            code = game.wait_exit("Esc was typed")
            told = [line for line in game.stderr().splitlines() if STOPPED in line]
            if code != 0 or len(told) != 1:
                raise Failure(f"torvel on a full disk: exit {code}, standard error:\n"
                              f"{game.stderr()}")
        replay(args, recording, "full-disk")  # still a valid script
        print(f"a full disk is told in the title and stays there: {title!r}")
    finally:
        subprocess.run(["umount", "-l", disk], capture_output=True)


def body(args, xserver):
    recording = os.path.join(args.work_dir, "game.keys")
    final = record(args, xserver, recording)
    text = read_text(recording)
    if "click" in text or "esc" in text:
        raise Failure(f"the recording holds a click or the Esc:\n{text}")
    compare(replay(args, recording, "recorded"), final,
            "the recording replayed by torvel-headless", args.work_dir)
    print(f"the recording ({len(text.splitlines())} lines) replays to the window's final screen")
    go_on(args, xserver, recording, final)
    long_game(args, xserver)
    full_disk(args, xserver)


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
