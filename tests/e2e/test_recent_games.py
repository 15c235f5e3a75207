#!/usr/bin/env python3
"""The recent games in the real window. F2 after --continue FILE keeps FILE's
game among the recent games: torvel --games lists it and torvel --continue N
shows its last screen, pixel for pixel, while FILE holds the new game from
its first move; Backspace right after F2 goes back to the game before. A
torvel started anew with a game kept says in its title how to go back to
it, and Backspace does; torvel FILE goes on with FILE's game as a new recent
game, FILE left as it was; torvel --continue with nothing kept says so, and
what is no game of ours where games are kept is set aside and told."""

import os
import subprocess
import sys

from desktop import started
from harness import main
from pictures import Image, compare, headless, headless_file, unscale
from support import Failure, read_text

SAVED = "# a game saved by hand\nclick e2\nclick e4\n"
SECOND = ["left", "down", "down", "enter", "up", "up", "enter"]  # d2-d4, the cursor on e4


def shown(window):
    _, picture = unscale(Image.decode(window.settled(), "xwd"))
    return picture


def utf8_title(window):
    """utf8_title reads the window's UTF-8 title (_NET_WM_NAME, the one window
    managers show; xdotool's name of it stops at a dash beyond ASCII)."""
    def read():
        done = subprocess.run(["xprop", "-id", window.id, "-notype", "_NET_WM_NAME"],
                              capture_output=True, env=window.x.env, timeout=10)
        out = done.stdout.decode("utf-8", errors="replace").strip()
        return out.split(" = ", 1)[1].strip('"') if " = " in out else out
    return read


def wait_title(window, what, test):
    return window.wait_title(what, test, read=utf8_title(window))


def games(args, state):
    """games runs torvel --games and gives its lines."""
    done = subprocess.run([args.game, "--games"], capture_output=True, timeout=30,
                          env=dict(os.environ, XDG_STATE_HOME=state))
    if done.returncode != 0 or done.stderr:
        raise Failure(f"torvel --games ended with code {done.returncode}: {done.stderr!r}")
    return done.stdout.decode().splitlines()


def ended(game, what):
    code = game.wait_exit(what)
    if code != 0:
        raise Failure(f"torvel ended with code {code}:\n{game.stderr()}")


def new_game_after_a_file(args, xserver):
    state = os.path.join(args.work_dir, "file.state")
    saved = os.path.join(args.work_dir, "saved.torvel")
    with open(saved, "w") as f:
        f.write(SAVED)
    before, _ = headless_file(args.headless, saved, os.path.join(args.work_dir, "saved.png"))
    with started(args, xserver, "file", game_args=["--integer-scale", "--continue", saved],
                 XDG_STATE_HOME=state) as (game, window):
        compare(shown(window), before, "torvel --continue FILE", args.work_dir)
        window.press_x("F2")
        start, _ = headless(args.headless, [], args.work_dir, "start")
        compare(shown(window), start, "F2", args.work_dir)
        title = wait_title(window, "the title to tell how to go back after F2",
                           lambda t: "the game before is kept: Backspace goes back to it" in t)
        print(f"after F2 the title is {title!r}")
        if read_text(saved) != SAVED:
            raise Failure(f"F2 changed {saved} before the new game's first move: "
                          f"{read_text(saved)!r}")
        window.press_x("BackSpace")
        compare(shown(window), before, "Backspace right after F2", args.work_dir)
        print("Backspace right after F2 goes back to FILE's game; FILE is as it was")
        window.press_x("F2")
        window.press(["right", "right", "right", "enter", "up", "up", "enter"])  # d2-d4
        after = shown(window)
        window.press(["esc"])
        ended(game, "Esc was typed")
    listed = games(args, state)
    if len(listed) != 1 or "1 move, playing" not in listed[0] or not listed[0].lstrip().startswith("1 "):
        raise Failure(f"torvel --games after F2 and a move lists {listed}")
    print(f"torvel --games lists FILE's game: {listed[0]!r}")
    copy = [n for n in os.listdir(os.path.join(state, "torvel", "games")) if n.endswith(".torvel")]
    if len(copy) != 1 or read_text(os.path.join(state, "torvel", "games", copy[0])) != SAVED:
        raise Failure(f"the recent game kept is not FILE's game as written: {copy}")
    compare(headless_file(args.headless, saved, os.path.join(args.work_dir, "new.png"))[0],
            after, "FILE after the new game's first move, replayed", args.work_dir)
    print("FILE holds the new game, replayed to the window's last screen")
    with started(args, xserver, "number", game_args=["--integer-scale", "--continue", "1"],
                 XDG_STATE_HOME=state) as (game, window):
        compare(shown(window), before, "torvel --continue 1", args.work_dir)
        print("torvel --continue 1 shows the last screen of FILE's game")
        window.press(["esc"])
        ended(game, "Esc was typed")


def started_anew(args, xserver):
    state = os.path.join(args.work_dir, "anew.state")
    with started(args, xserver, "first", game_args=["--integer-scale"],
                 XDG_STATE_HOME=state) as (game, window):
        first = wait_title(window, "the title", lambda t: t)
        if first != "Torvel":
            raise Failure(f"a first torvel's title says {first!r}")
        window.press(["right", "right", "right", "right", "enter", "up", "up", "enter"])
        last = shown(window)
        window.press(["esc"])
        ended(game, "Esc was typed")
    with started(args, xserver, "anew", game_args=["--integer-scale"],
                 XDG_STATE_HOME=state) as (game, window):
        title = wait_title(window, "the title to tell how to go back",
                           lambda t: "the game before is kept: Backspace goes back to it" in t)
        print(f"a new torvel with a game kept is titled {title!r}")
        window.press_x("BackSpace")
        compare(shown(window), last, "Backspace at a new torvel's start", args.work_dir)
        print("Backspace there shows the game before's last screen")
        window.press(SECOND)
        last = shown(window)
        window.press(["esc"])
        ended(game, "Esc was typed")
    listed = games(args, state)
    if len(listed) != 1 or "2 moves, playing" not in listed[0]:
        raise Failure(f"torvel --games after going back and a move lists {listed}")
    print(f"the game gone back to goes on, one recent game: {listed[0]!r}")

    opened = os.path.join(args.work_dir, "opened.keys")
    with open(opened, "w") as f:
        f.write(SAVED)
    with started(args, xserver, "open", game_args=["--integer-scale", opened],
                 XDG_STATE_HOME=state) as (game, window):
        picture, _ = headless_file(args.headless, opened, os.path.join(args.work_dir, "opened.png"))
        compare(shown(window), picture, "torvel FILE", args.work_dir)
        window.press(SECOND)
        window.press(["esc"])
        ended(game, "Esc was typed")
    if read_text(opened) != SAVED:
        raise Failure(f"torvel FILE changed FILE: {read_text(opened)!r}")
    listed = games(args, state)
    if len(listed) != 2 or "2 moves" not in listed[0] or "2 moves" not in listed[1]:
        raise Failure(f"torvel --games after torvel FILE lists {listed}")
    print("torvel FILE goes on with its game as a new recent game, FILE as it was")
    with started(args, xserver, "older", game_args=["--integer-scale", "--continue", "2"],
                 XDG_STATE_HOME=state) as (game, window):
        compare(shown(window), last, "torvel --continue 2", args.work_dir)
        window.press(["esc"])
        ended(game, "Esc was typed")
    print("torvel --continue 2 shows the older game's last screen")


def nothing_kept(args, xserver):
    # Where games are kept, only things that are no game of ours: set aside,
    # told, and their bytes (a link's target's) left as they were.
    state = os.path.join(args.work_dir, "none.state")
    folder = os.path.join(state, "torvel", "games")
    os.makedirs(folder)
    notes = os.path.join(args.work_dir, "notes.txt")
    with open(notes, "w") as f:
        f.write("my notes\n")
    os.symlink(notes, os.path.join(folder, "link.torvel"))
    os.mkfifo(os.path.join(folder, "fifo.torvel"))
    os.mkdir(os.path.join(folder, "folder.torvel"))
    newer = "# torvel-format: 2\nundo\n"
    with open(os.path.join(folder, "newer.torvel"), "w") as f:
        f.write(newer)
    with started(args, xserver, "none", game_args=["--continue"],
                 XDG_STATE_HOME=state) as (game, window):
        title = wait_title(window, "the title to say nothing was kept",
                           lambda t: "no game was kept to go on with" in t)
        window.press(["esc"])
        ended(game, "Esc was typed")
    if "no game was kept to go on with" not in game.stderr():
        raise Failure(f"torvel --continue with nothing kept said {game.stderr()!r}")
    for name, what in [("link", "is a symbolic link"), ("fifo", "is a FIFO"),
                       ("folder", "is a folder"), ("newer", "was made by a newer Torvel")]:
        told = f"{folder}/{name}.torvel {what}"
        if told not in game.stderr() or told not in title:
            raise Failure(f"{name}.torvel: not told as {told!r}: {game.stderr()!r}, {title!r}")
        if not os.path.lexists(os.path.join(folder, f"{name}.torvel.set-aside")):
            raise Failure(f"{name}.torvel is not set aside: {sorted(os.listdir(folder))}")
    if read_text(notes) != "my notes\n" or read_text(
            os.path.join(folder, "newer.torvel.set-aside")) != newer:
        raise Failure("a file set aside, or a link's target, was changed")
    print("a link, a FIFO, a folder and a newer game where games are kept are set aside "
          "and told, their bytes as they were")
    print(f"torvel --continue with nothing kept is titled {title!r}")


def body(args, xserver):
    new_game_after_a_file(args, xserver)
    started_anew(args, xserver)
    nothing_kept(args, xserver)


if __name__ == "__main__":
    sys.exit(main(__doc__, body, tools=("Xvfb", "xdotool", "xwd", "convert", "xprop")))
