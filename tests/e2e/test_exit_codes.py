#!/usr/bin/env python3
"""How torvel ends: closing its window (a WM_DELETE_WINDOW message, as a window
manager sends), Esc and SIGTERM each end it with exit code 0; without any
display it says so in exactly one line of its own ("torvel: ...") and exits
with code 1."""

import os
import signal
import sys

from desktop import Game, game_env, started
from harness import SKIP, main
from support import Failure, run


def close_window(args, xserver, window, game):
    done = run([args.wm_delete, window.id], env=xserver.env)
    if done.returncode != 0:
        raise Failure(f"wm_delete_window {window.id} failed: {done.stderr.decode(errors='replace')}")


def type_esc(args, xserver, window, game):
    window.press(["esc"])


def terminate(args, xserver, window, game):
    os.kill(game.pid, signal.SIGTERM)


# (what, keys typed first, whether to wait for the screen to settle, how to end it)
ENDINGS = [
    ("closing the window while it waits for a key", ["right", "up"], True, close_window),
    ("closing the window while the choice tone sounds", ["enter"], False, close_window),
    ("Esc with a piece chosen", ["enter", "up"], True, type_esc),
    ("SIGTERM while it waits for a key", [], True, terminate),
]

# Environments without a display: (what, variables set).
NO_DISPLAY = [
    ("no DISPLAY, the x11 video driver asked for by name", {"SDL_VIDEODRIVER": "x11"}),
    ("no DISPLAY and no video driver named", {}),
    ("no DISPLAY and SDL_VIDEODRIVER set empty", {"SDL_VIDEODRIVER": ""}),
]


def check_endings(args, xserver):
    skipped = 0
    for number, (what, keys, settle, end) in enumerate(ENDINGS):
        if end is close_window and not args.wm_delete:
            print(f"SKIPPED {what}: wm_delete_window was not built (no libX11 headers)")
            skipped += 1
            continue
        with started(args, xserver, f"ending{number}") as (game, window):
            window.press(keys)
            if settle:
                window.settled()
            end(args, xserver, window, game)
            code = game.wait_exit(what)
            if code != 0:
                raise Failure(f"{what}: exit code {code}, not 0; standard error:\n{game.stderr()}")
        print(f"{what}: exit code 0")
    return skipped


def check_no_display(args):
    for number, (what, variables) in enumerate(NO_DISPLAY):
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        game = Game(args.game, args.work_dir, f"nodisplay{number}", game_env(base, **variables))
        try:
            code = game.wait_exit(f"it was started with {what}")
        finally:
            game.stop()
        lines = game.stderr().splitlines()
        if len(lines) != 1 or not lines[0].startswith("torvel: "):
            raise Failure(f"{what}: standard error is not one line starting with 'torvel: ':\n"
                          f"{game.stderr()}")
        if code != 1:
            raise Failure(f"{what}: exit code {code}, not 1")
        print(f"{what}: exit code 1, {lines[0]!r}")


def body(args, xserver):
    skipped = check_endings(args, xserver)
    check_no_display(args)
    return SKIP if skipped else 0


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
