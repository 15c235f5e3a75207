#!/usr/bin/env python3
"""The window sends only what changed of each frame, and what it shows is
what a whole frame would be. At twice the screen's size, in an odd-sized
window and fullscreen at 3840 x 2160 (openbox managing each), the window is
grabbed after cursor moves, while a refusal's notice is written in the
border and after it has gone, and (windowed) after a resize and a move
there; each grab is compared pixel for pixel with a fresh torvel of the same
size going on with the game recorded so far, whose screen is drawn whole
once the game read back waits."""

import os
import shutil
import sys
from contextlib import ExitStack

from desktop import XServer, keep_place, started
from harness import main
from pictures import Image
from support import Failure
from window_manager import WindowManager

MOVES = ["right", "right"]       # the cursor to c2
REFUSAL = ["enter", "enter"]     # c2 chosen and given back: "Cant Take your Own"
AFTER_RESIZE = ["left", "up"]

CASES = [
    # name, the X screen, the window's inside (None: fullscreen), the size it is resized to
    ("twice", "1920x1200", (1280, 960), (1501, 1103)),
    ("odd", "1920x1200", (1501, 1103), (1111, 833)),
    ("fullscreen-4k", "3840x2160", None, None),
]


def place_line(size):
    return f"torvel-window 1 10 10 {size[0]} {size[1]} windowed\n"


def differences(a, b):
    if (a.width, a.height) != (b.width, b.height):
        return f"sizes differ: {a.width} x {a.height} against {b.width} x {b.height}"
    if a.rgb == b.rgb:
        return None
    wrong = [i // 3 for i in range(0, len(a.rgb), 3) if a.rgb[i:i + 3] != b.rgb[i:i + 3]]
    xs, ys = [i % a.width for i in wrong], [i // a.width for i in wrong]
    return (f"{len(wrong)} pixels differ, within x {min(xs)}..{max(xs)}, "
            f"y {min(ys)}..{max(ys)}")


class Case:
    def __init__(self, args, xserver, reference, name, size, resized):
        self.args, self.x, self.name, self.size, self.resized = args, xserver, name, size, resized
        self.reference = reference  # a server of the same size for the fresh runs
        self.recording = os.path.join(args.work_dir, f"{name}.keys")
        self.checks = 0

    def game_args(self):
        return ["--fullscreen"] if self.size is None else []

    def check(self, window, label, size):
        """check grabs the settled window and compares it with a fresh
        torvel going on with the recording so far at the same size."""
        self.checks += 1
        tag = f"{self.name}-{self.checks}"
        shown = Image.decode(window.settled(), "xwd")
        copy = os.path.join(self.args.work_dir, f"{tag}.keys")
        shutil.copyfile(self.recording, copy)
        state = os.path.join(self.args.work_dir, f"{tag}.state")
        if size is not None:
            keep_place(state, place_line(size))
        with started(self.args, self.reference, f"{tag}-fresh", place=None, XDG_STATE_HOME=state,
                     game_args=self.game_args() + ["--continue", copy]) as (game, fresh):
            whole = Image.decode(fresh.settled(), "xwd")
        problem = differences(shown, whole)
        if problem:
            shown.save_png(os.path.join(self.args.work_dir, f"{tag}.window.png"))
            whole.save_png(os.path.join(self.args.work_dir, f"{tag}.whole.png"))
            raise Failure(f"{self.name}, {label}: the window differs from a whole frame: {problem} "
                          f"(pictures saved as {tag}.window.png and {tag}.whole.png)")
        print(f"{self.name}, {label}: {shown.width} x {shown.height}, identical to a whole frame")
        return shown

    def play(self):
        state = os.path.join(self.args.work_dir, f"{self.name}.state")
        if self.size is not None:
            keep_place(state, place_line(self.size))
        with started(self.args, self.x, self.name, place=None, XDG_STATE_HOME=state,
                     game_args=self.game_args() + ["--record", self.recording]) as (game, window):
            window.press(MOVES)
            before = self.check(window, "cursor moves", self.size)
            window.press(REFUSAL)
            notice = window.wait_title("the refusal's notice in the title",
                                       lambda t: "Cant Take your Own" in t)
            with_notice = Image.decode(window.grab(), "xwd")
            if self.size is None:
                if with_notice.rgb == before.rgb:
                    raise Failure(f"{self.name}: the refusal's notice is not written in the border")
                print(f"{self.name}: the notice written in the border ({notice!r})")
            window.wait_title("the notice to go", lambda t: "Cant Take" not in t, 10)
            after = self.check(window, "the notice come and gone", self.size)
            if after.rgb != before.rgb:
                raise Failure(f"{self.name}: the window after the notice has gone differs from "
                              f"before it: {differences(after, before)}")
            if self.resized is not None:
                resized = self.resized
                rc, out = self.x.xdotool("windowsize", "--sync", window.id, *map(str, resized))
                if rc != 0:
                    raise Failure(f"xdotool could not resize the window: {out}")
                self.check(window, f"resized to {resized[0]} x {resized[1]}", resized)
                window.press(AFTER_RESIZE)
                self.check(window, "the cursor moved after the resize", resized)
            window.press(["esc"])
            if game.wait_exit("Esc was typed") != 0:
                raise Failure(f"{self.name}: Esc did not end torvel with code 0:\n{game.stderr()}")


def managed_server(args, screen, name, stack):
    """managed_server starts an X server of this size with openbox on it,
    both stopped when the stack closes."""
    server = XServer(args.work_dir, f"{screen}x24", f"xvfb-{name}")
    stack.callback(server.stop)
    wm = WindowManager(server, args.work_dir, f"openbox-{name}")
    stack.callback(wm.stop)
    return server


def body(args, xserver):
    for name, screen, size, resized in CASES:
        with ExitStack() as stack:
            played = managed_server(args, screen, name, stack)
            reference = managed_server(args, screen, f"{name}-reference", stack)
            Case(args, played, reference, name, size, resized).play()


if __name__ == "__main__":
    sys.exit(main(__doc__, body, tools=("Xvfb", "xdotool", "xwd", "convert", "openbox", "xprop",
                                        "xlogo")))
