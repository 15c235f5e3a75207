#!/usr/bin/env python3
"""Taking back a move in the real window, and the game the window keeps.
Backspace after two moves shows the screen of the first move's end, pixel for
pixel (torvel-headless's for the first move's keys), and the --record file
then replays to it; Ctrl+Z takes back the first move too, to start-up. A game
played without --record is kept under $XDG_STATE_HOME/torvel/games/: after
SIGTERM the kept file replays to the window's last screen, and torvel --continue
shows that screen."""

import os
import signal
import sys

from desktop import started
from harness import main
from pictures import Image, compare, headless, headless_file, unscale
from support import Failure, read_text

FIRST = ["right", "right", "right", "right", "enter", "up", "up", "enter"]  # e2-e4
SECOND = ["left", "down", "down", "enter", "up", "up", "enter"]            # d2-d4


def shown(window):
    _, picture = unscale(Image.decode(window.settled(), "xwd"))
    return picture


def replayed(args, path, name):
    picture, _ = headless_file(args.headless, path, os.path.join(args.work_dir, f"{name}.png"))
    return picture


def take_back(args, xserver):
    recording = os.path.join(args.work_dir, "game.keys")
    with started(args, xserver, "takeback",
                 game_args=["--integer-scale", "--record", recording]) as (game, window):
        window.press(FIRST + SECOND + ["up"])
        shown(window)
        window.press_x("BackSpace")
        first, _ = headless(args.headless, FIRST, args.work_dir, "first")
        compare(shown(window), first, "Backspace after two moves", args.work_dir)
        print("Backspace after two moves shows the first move's end, pixel for pixel")
        compare(replayed(args, recording, "recorded"), first,
                "the recording after the takeback, replayed", args.work_dir)
        print("the recording after the takeback replays to that screen")
        window.press_x("ctrl+z")
        start, _ = headless(args.headless, [], args.work_dir, "start")
        compare(shown(window), start, "Ctrl+Z after one move", args.work_dir)
        window.press_x("BackSpace")  # no move: nothing
        window.press(SECOND)
        after, _ = headless(args.headless, SECOND, args.work_dir, "second")
        compare(shown(window), after, "a move after the takebacks", args.work_dir)
        print("Ctrl+Z takes back to start-up, where Backspace does nothing")
        window.press(["esc"])
        code = game.wait_exit("Esc was typed")
        if code != 0 or game.stderr():
            raise Failure(f"torvel ended with code {code}:\n{game.stderr()}")


def kept(args, xserver):
    state = os.path.join(args.work_dir, "state")
    with started(args, xserver, "kept", game_args=["--integer-scale"],
                 XDG_STATE_HOME=state) as (game, window):
        window.press(FIRST + SECOND + ["left"])
        last = shown(window)
        os.kill(game.pid, signal.SIGTERM)
        game.wait_exit("SIGTERM")
    folder = os.path.join(state, "torvel")
    mode = os.stat(folder).st_mode & 0o777
    if mode != 0o700:
        raise Failure(f"{folder} has mode {mode:o}, not 700")
    kept_games = [n for n in os.listdir(os.path.join(folder, "games")) if n.endswith(".torvel")]
    if len(kept_games) != 1:
        raise Failure(f"{folder}/games holds {kept_games}, not the one game played")
    path = os.path.join(folder, "games", kept_games[0])
    compare(replayed(args, path, "kept"), last, "the kept game after SIGTERM, replayed",
            args.work_dir)
    print(f"the kept game ({len(read_text(path).splitlines())} lines) replays to the "
          "window's last screen")
    with started(args, xserver, "continue", game_args=["--integer-scale", "--continue"],
                 XDG_STATE_HOME=state) as (game, window):
        compare(shown(window), last, "torvel --continue", args.work_dir)
        print("torvel --continue shows it")
        window.press(["esc"])
        game.wait_exit("Esc was typed")
    with started(args, xserver, "again", game_args=["--integer-scale"],
                 XDG_STATE_HOME=state) as (game, window):
        window.press(["up", "esc"])  # a new game without a move: the kept one stays
        game.wait_exit("Esc was typed")
    if sorted(os.listdir(os.path.join(folder, "games"))) != kept_games:
        raise Failure(f"a new game without a move left {os.listdir(os.path.join(folder, 'games'))}")
    compare(replayed(args, path, "kept-again"), last,
            "the kept game after a new game without a move", args.work_dir)
    print("a new game without a move leaves the kept game as it was")


def body(args, xserver):
    take_back(args, xserver)
    kept(args, xserver)


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
