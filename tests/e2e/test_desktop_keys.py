#!/usr/bin/env python3
"""The window's own keys, under a real window manager (openbox), with the
screen scaled by whole multiples only (--integer-scale): F11 and Alt+Enter
switch to desktop fullscreen and back, the screen staying exactly
torvel-headless's, scaled by a whole multiple and centred on black; `torvel
--fullscreen` starts in fullscreen; F10 switches to the screen as large as
fits and back, saying so in the title and the border; Ctrl+M turns the sound off and on, shown in
the title, with the real audio path (SDL's disk driver) silent meanwhile; none
of these keys reaches the game, not even typed at once among the game's keys.
The window's class is the menu entry's StartupWMClass."""

import os
import re
import sys

from desktop import started
from harness import main
from pictures import Image, check_black_border, compare, headless, unscale
from support import Failure, run, wait_for
from tones import find_tones, read_s16le
from window_manager import WindowManager

DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "desktop",
                             "torvel.desktop")
SCREEN = (1920, 1200)  # the X screen: fullscreen shows the picture 2x, centred
WINDOW = (1280, 960)   # the window: 2x, the largest multiple that fits
RATE = 44100
# The tones of the run: start-up, then "Cant Take your Own"; the choice of a2
# was made with the sound off and must not sound.
TONES = [("the start-up tone", 600, 80), ("the tone of \"Cant Take your Own\"", 1000, 100)]


class Checker:
    """Checker compares the settled window with torvel-headless after the
    game's keys typed so far."""

    def __init__(self, args, window):
        self.args, self.window, self.typed, self.count = args, window, [], 0

    def check(self, label, size, scale):
        wait_for(f"the window to be {size[0]} x {size[1]} ({label})",
                 lambda: self.window.size() == size, 15)
        grab = Image.decode(self.window.settled(), "xwd")
        if (grab.width, grab.height) != size:
            raise Failure(f"{label}: the grab is {grab.width} x {grab.height}, not {size}")
        shown_scale, shown = unscale(grab)
        if shown_scale != scale:
            raise Failure(f"{label}: the screen is shown {shown_scale}x, not {scale}x")
        check_black_border(grab, scale, label)
        expected, _ = headless(self.args.headless, self.typed, self.args.work_dir, f"keys{self.count}")
        self.count += 1
        compare(shown, expected, label, self.args.work_dir)
        print(f"{label}: {size[0]} x {size[1]}, {scale}x, identical to torvel-headless")


def fullscreen_and_sound(args, xserver):
    raw = os.path.join(args.work_dir, "desktop_keys.raw")
    # No user-dirs settings: the screenshot of the burst below goes to the
    # current folder, the work folder, never to the user's own pictures.
    home = os.path.join(args.work_dir, "home")
    os.makedirs(os.path.join(home, "config"))
    with started(args, xserver, "desktop_keys", game_args=["--integer-scale"],
                 SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw,
                 HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config")) as (game, window):
        c = Checker(args, window)
        c.check("start-up", WINDOW, 2)
        for key in ("F11", "alt+Return", "alt+KP_Enter"):
            window.press_x(key)
            c.check(f"{key}: fullscreen", SCREEN, 2)
            window.press_x(key)
            c.check(f"{key} again: the window", WINDOW, 2)

        window.press_x("ctrl+m")
        window.wait_title("the title to show the sound off", lambda t: t == "Torvel (sound off)")
        window.press(["enter"])
        c.typed += ["enter"]
        c.check("a2 chosen with the sound off", WINDOW, 2)
        window.press_x("ctrl+m")
        window.wait_title("the title to show the sound on again", lambda t: t == "Torvel")
        window.press(["enter"])
        c.typed += ["enter"]
        c.check("Enter on a2 again, with the sound on", WINDOW, 2)

        # At once among the game's keys: an Alt+Enter or Ctrl+M that reached
        # the game as Enter would choose the pawn on b2.
        window.press_x("F11", "Right", "ctrl+m", "alt+Return", "ctrl+m", "F12")
        c.typed += ["right"]
        c.check("desktop keys typed among the game's", WINDOW, 2)
        shots = [n for n in os.listdir(args.work_dir) if n.startswith("torvel-") and n.endswith(".png")]
        if len(shots) != 1:
            raise Failure(f"F12 in the burst left {shots} in the current folder, not one screenshot")
        window.wait_title("the title back to Torvel", lambda t: t == "Torvel")
        window.press(["esc"])
        code = game.wait_exit("Esc was typed")
        if code != 0:
            raise Failure(f"Esc ended torvel with exit code {code}, not 0:\n{game.stderr()}")
    check_tones(raw)


def check_tones(raw):
    if not os.path.exists(raw):
        raise Failure(f"torvel wrote no audio file {raw}: it did not open SDL's disk audio")
    tones = find_tones(read_s16le(raw), RATE)
    for tone in tones:
        print(tone)
    if len(tones) != len(TONES):
        raise Failure(f"{len(tones)} tones in the audio file, not {len(TONES)} (the choice "
                      f"made with the sound off must be silent): " + "; ".join(map(str, tones)))
    for tone, (what, hz, ms) in zip(tones, TONES):
        if abs(tone.hz - hz) > 0.02 * hz or abs(tone.length_ms - ms) > 20:
            raise Failure(f"{what} is {tone.hz:.1f} Hz for {tone.length_ms:.1f} ms, "
                          f"not {hz} Hz for {ms} ms")
    print("sound: the start-up tone and the refusal's tone; nothing while the sound was off")


def check_window_class(xserver, window):
    """The menu entry's StartupWMClass is the window's class, by which docks
    match the window to its launcher."""
    with open(DESKTOP_ENTRY) as f:
        named = [line.split("=", 1)[1].strip() for line in f if line.startswith("StartupWMClass=")]
    done = run(["xprop", "-id", window.id, "WM_CLASS"], env=xserver.env)
    shown = re.findall(r'"([^"]*)"', done.stdout.decode(errors="replace"))
    if len(shown) != 2 or named != [shown[1]]:
        raise Failure(f"the window's WM_CLASS is {shown}; the menu entry's StartupWMClass "
                      f"{named} must be its class, the second")
    print(f"WM_CLASS {shown}: the menu entry's StartupWMClass={named[0]}")


def started_in_fullscreen(args, xserver):
    with started(args, xserver, "fullscreen", game_args=["--fullscreen", "--integer-scale"]) as (
            game, window):
        check_window_class(xserver, window)
        c = Checker(args, window)
        c.check("torvel --fullscreen at start-up", SCREEN, 2)

        # F10: as large as fits, 2.5x, no longer whole blocks; F10 again:
        # whole multiples, exact, once the message has left the border.
        window.press_x("F10")
        window.wait_title("the title to say the screen is as large as fits",
                          lambda t: t == "Torvel - as large as fits")
        grab = Image.decode(window.settled(), "xwd")
        middle = grab.rgb[3 * grab.width * (grab.height // 2):3 * grab.width * (grab.height // 2 + 1)]
        lit = [x for x in range(grab.width) if middle[3 * x:3 * x + 3] != b"\0\0\0"]
        if (lit[0], lit[-1] + 1) != (160, 1760):
            raise Failure(f"F10: the picture spans x {lit[0]}..{lit[-1]}, not 160..1759 (2.5x)")
        print("F10: the screen 2.5x, as large as fits")
        window.press_x("F10")
        window.wait_title("the title to say whole multiples only",
                          lambda t: t == "Torvel - whole multiples only (exact pixels)")
        window.wait_title("the message to go", lambda t: t == "Torvel")
        c.check("F10 again: whole multiples", SCREEN, 2)
        window.press_x("F11")
        c.check("F11: the window", WINDOW, 2)
        window.press(["esc"])
        if game.wait_exit("Esc was typed") != 0:
            raise Failure(f"Esc did not end torvel --fullscreen with exit code 0:\n{game.stderr()}")


def body(args, xserver):
    wm = WindowManager(xserver, args.work_dir)
    try:
        fullscreen_and_sound(args, xserver)
        started_in_fullscreen(args, xserver)
    finally:
        wm.stop()


if __name__ == "__main__":
    sys.exit(main(__doc__, body, tools=("Xvfb", "xdotool", "xwd", "convert", "openbox", "xprop",
                                        "xlogo")))
