#!/usr/bin/env python3
"""The window's size and place, and its fullscreen key, under a window
manager (openbox). The first time, the window opens as large as the work area
allows with room to spare, in the screen's shape (960 x 720 on a 1366 x 768
screen, 1368 x 1026 on a 1920 x 1080 one); it then opens where the player
last left it, at that size, and a symbolic link in the kept place's stead is
left as it is. Fullscreen from a maximised window comes back maximised. F11
toggles once per press, even 1 ms apart; Enters typed before an Alt stay
Enters however late the game reads them; a key with Super held is not the
game's."""

import ctypes
import os
import signal
import sys

from desktop import XServer, started
from harness import main
from support import Failure, read_text, wait_for
from window_manager import WindowManager

FIRST_SIZES = [((1366, 768), (960, 720)), ((1920, 1080), (1368, 1026))]


# --- the window manager's state of a window, through Xlib -------------------

class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessage), ("pad", ctypes.c_long * 24)]


def maximise(xserver, window_id):
    """maximise asks the window manager to maximise a window, as its
    maximise button does (a _NET_WM_STATE message to the root window)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(xserver.display.encode())
    if not display:
        raise Failure(f"cannot open the display {xserver.display} to maximise the window")
    try:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window_id)
        event.xclient.message_type = x11.XInternAtom(display, b"_NET_WM_STATE", 0)
        event.xclient.format = 32
        event.xclient.data[0] = 1  # add
        event.xclient.data[1] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_VERT", 0)
        event.xclient.data[2] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_HORZ", 0)
        event.xclient.data[3] = 1  # from an application
        mask = (1 << 19) | (1 << 20)  # SubstructureNotify, SubstructureRedirect
        x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0, mask, ctypes.byref(event))
        x11.XSync(display, 0)
    finally:
        x11.XCloseDisplay(display)


def root_window(xserver):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(xserver.display.encode())
    if not display:
        raise Failure(f"cannot open the display {xserver.display}")
    try:
        return x11.XDefaultRootWindow(display)
    finally:
        x11.XCloseDisplay(display)


def wm_state(xserver, window_id):
    """wm_state: the window manager's _NET_WM_STATE of a window, as names
    without their prefix (MAXIMIZED_VERT, FULLSCREEN, ...)."""
    from support import run
    done = run(["xprop", "-id", window_id, "_NET_WM_STATE"], env=xserver.env)
    text = done.stdout.decode(errors="replace")
    if "=" not in text:
        return set()
    return {name.strip().replace("_NET_WM_STATE_", "") for name in text.split("=", 1)[1].split(",")
            if name.strip()}


def geometry(window):
    rc, out = window.x.xdotool("getwindowgeometry", "--shell", window.id)
    fields = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    if rc != 0 or "X" not in fields:
        raise Failure(f"xdotool could not read the geometry of window {window.id}: {out}")
    return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def quit_with_esc(game, window, what):
    window.press(["esc"])
    if game.wait_exit(f"Esc was typed ({what})") != 0:
        raise Failure(f"{what}: Esc did not end torvel with exit code 0:\n{game.stderr()}")


def on_screen(args, size, name, body):
    """on_screen runs body(xserver) on an X screen of its own of this size
    with openbox managing it."""
    xserver = XServer(args.work_dir, f"{size[0]}x{size[1]}x24", f"xvfb-{name}")
    try:
        wm = WindowManager(xserver, args.work_dir, f"openbox-{name}")
        try:
            body(xserver)
        finally:
            wm.stop()
    finally:
        xserver.stop()


# --- the cases ---------------------------------------------------------------

def first_size(args, screen, want):
    name = f"first-{screen[0]}x{screen[1]}"

    def body(xserver):
        with started(args, xserver, name, place=None) as (game, window):
            wait_for(f"{name}: the window to be {want[0]} x {want[1]}",
                     lambda: window.size() == want, 10)
            print(f"{name}: the window opens at {want[0]} x {want[1]}")
            quit_with_esc(game, window, name)
    on_screen(args, screen, name, body)


def remembered(args, xserver):
    state = os.path.join(args.work_dir, "remembered.state")
    with started(args, xserver, "remembered-1", place=None, XDG_STATE_HOME=state) as (game, window):
        window.settled()
        for command in (["windowsize", "--sync", window.id, "800", "600"],
                        ["windowmove", "--sync", window.id, "150", "90"]):
            rc, out = xserver.xdotool(*command)
            if rc != 0:
                raise Failure(f"xdotool {command[0]} failed: {out}")
        wait_for("the window to be 800 x 600", lambda: window.size() == (800, 600), 10)
        left = geometry(window)
        quit_with_esc(game, window, "the first run")
    kept = os.path.join(state, "torvel", "window")
    if not os.path.isfile(kept):
        raise Failure(f"no window place kept in {kept}")
    with started(args, xserver, "remembered-2", XDG_STATE_HOME=state) as (game, window):
        wait_for(f"the window to open where it was left, {left}",
                 lambda: geometry(window) == left, 10)
        print(f"the window opens where it was left: {left}")
        quit_with_esc(game, window, "the second run")

    # A symbolic link in the place file's stead is neither followed nor replaced.
    notes = os.path.join(args.work_dir, "notes.txt")
    with open(notes, "w") as f:
        f.write("the player's notes\n")
    os.remove(kept)
    os.symlink(notes, kept)
    with started(args, xserver, "remembered-link", XDG_STATE_HOME=state) as (game, window):
        window.settled()
        quit_with_esc(game, window, "the run with a link")
        if "not kept" not in game.stderr():
            raise Failure(f"a link in the place file's stead was not told: {game.stderr()!r}")
    if not os.path.islink(kept) or read_text(notes) != "the player's notes\n":
        raise Failure("the link in the place file's stead, or the file it points to, changed")
    print("a symbolic link in the place file's stead is left as it is, and told")


def fullscreen_keys(args, screen):
    name = "fullscreen"

    def body(xserver):
        log = os.path.join(args.work_dir, "fullscreen.log")
        with started(args, xserver, name, TORVEL_EVENT_LOG=log) as (game, window):
            window.settled()
            maximise(xserver, window.id)
            wait_for("the window to be maximised",
                     lambda: {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= wm_state(xserver, window.id),
                     10)
            maximised = window.size()
            window.press_x("F11")
            wait_for("fullscreen", lambda: window.size() == screen, 10)
            window.press_x("F11")
            wait_for(f"the window back at its maximised size {maximised}",
                     lambda: window.size() == maximised and "FULLSCREEN" not in
                     wm_state(xserver, window.id), 10)
            if not {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= wm_state(xserver, window.id):
                raise Failure(f"out of fullscreen the window is not maximised: "
                              f"{wm_state(xserver, window.id)}")
            print(f"maximised, fullscreen, then back: maximised at {maximised}")

            # Presses 1 ms apart: each toggles.
            for presses, full in ((2, False), (3, True), (3, False)):
                rc, out = xserver.xdotool("key", "--delay", "1", *["F11"] * presses)
                if rc != 0:
                    raise Failure(f"xdotool could not press F11: {out}")
                window.settled()
                is_full = "FULLSCREEN" in wm_state(xserver, window.id)
                if is_full != full:
                    raise Failure(f"{presses} presses of F11 1 ms apart left fullscreen "
                                  f"{'on' if is_full else 'off'}")
            print("F11 pressed 2, 3 and 3 times 1 ms apart toggles once per press")

            # With torvel stopped, the focus leaves its window and comes back
            # (SDL then reads the keyboard's state anew), two Enters and an
            # F11 are typed, then Alt is held down; the game goes on: the
            # Enters are Enters (a2 chosen, then given back) and fullscreen
            # toggles once, for the F11.
            window.settled()
            root = root_window(xserver)
            os.kill(game.pid, signal.SIGSTOP)
            try:
                for focus in (root, window.id):
                    rc, out = xserver.xdotool("windowfocus", "--sync", str(focus))
                    if rc != 0:
                        raise Failure(f"xdotool could not focus window {focus}: {out}")
                window.press_x("Return", "Return", "F11")
                rc, out = xserver.xdotool("keydown", "alt")
            finally:
                os.kill(game.pid, signal.SIGCONT)
            window.settled()
            xserver.xdotool("keyup", "alt")
            window.settled()
            keys = [line for line in read_text(log).splitlines() if line.startswith("key")]
            if keys[-2:] != ["key 13", "key 13"]:
                raise Failure(f"Enters typed before Alt were not read as Enters: the log's last "
                              f"keys are {keys[-4:]}")
            if "FULLSCREEN" not in wm_state(xserver, window.id):
                raise Failure("the F11 typed after the Enters did not toggle fullscreen once")
            print("two Enters typed before Alt stay Enters")

            # Super+Right and Super+h reach neither the game nor the window.
            before = len(read_text(log).splitlines())
            window.press_x("super+Right", "super+h", "super+Return")
            window.settled()
            after = read_text(log).splitlines()[before:]
            if after:
                raise Failure(f"keys with Super held reached the game: {after}")
            print("keys with Super held are not the game's")
            quit_with_esc(game, window, name)
    on_screen(args, screen, name, body)


def body(args, xserver):
    for screen, want in FIRST_SIZES:
        first_size(args, screen, want)
    wm = WindowManager(xserver, args.work_dir)
    try:
        remembered(args, xserver)
    finally:
        wm.stop()
    fullscreen_keys(args, (1366, 768))


if __name__ == "__main__":
    sys.exit(main(__doc__, body, tools=("Xvfb", "xdotool", "xwd", "convert", "openbox", "xprop",
                                        "xlogo")))
