#!/usr/bin/env python3
"""Screenshots: F12 in the real window saves exactly the screen that
torvel-headless draws for the same keys, as torvel-YYYYMMDD-HHMMSS.png (local
time; -2, -3 ... when the name is taken) in the pictures folder of the
user-dirs settings, or the current folder when there is none, and says where
in the window title for a few seconds; a failure to write is said there too;
the game goes on either way, and F12 never reaches it; F12 held down saves
one picture, however often the key repeats."""

import os
import re
import sys
import time

from desktop import started
from harness import main
from pictures import Image, compare, headless, unscale
from support import Failure, wait_for

PICTURES = "Pictures folder"  # a blank in the name: the value must be read as quoted
TZ, EAST_OF_UTC = "TVL-3", 3 * 3600  # local time three hours ahead of UTC
SETTINGS = ("# written by xdg-user-dirs-update\n"
            'XDG_DESKTOP_DIR="$HOME/Desktop"\n'
            f'XDG_PICTURES_DIR="$HOME/{PICTURES}"\n')
NAME = re.compile(r"^torvel-(\d{8}-\d{6})(?:-(\d+))?\.png$")
SAVED = "Torvel - saved "
NOT_SAVED = "Torvel - screenshot not saved: "
KEYS = ["enter", "up", "up"]  # a2 chosen, the cursor on a4
F12_REPEAT = r"SDL_KEYDOWN \(.* repeat=true scancode=69 "  # SDL's log of F12 held down


def local_stamp(seconds):
    return time.strftime("%Y%m%d-%H%M%S", time.gmtime(int(seconds) + EAST_OF_UTC))


def write_settings(folder, text):
    os.makedirs(folder, exist_ok=True)
    if text is not None:
        with open(os.path.join(folder, "user-dirs.dirs"), "w") as f:
            f.write(text)
    return folder


def shots(folder, strict=True):
    """shots gives the screenshot names in a folder; when strict, anything
    else there (a temporary file left behind) fails."""
    names = sorted(os.listdir(folder))
    stray = [n for n in names if not NAME.match(n)]
    if stray and strict:
        raise Failure(f"{folder} holds files that are no screenshots: {stray}")
    return [n for n in names if NAME.match(n)]


def check_numbering(names):
    """check_numbering: the names of one second are numbered 1 (no suffix), 2, 3, ..."""
    by_stamp = {}
    for name in names:
        stamp, number = NAME.match(name).groups()
        by_stamp.setdefault(stamp, []).append(int(number or 1))
    for stamp, numbers in by_stamp.items():
        if sorted(numbers) != list(range(1, len(numbers) + 1)):
            raise Failure(f"the screenshots of {stamp} are numbered {sorted(numbers)}: {names}")


def check_saved(args, window, expected_png, folder, label, strict=True):
    """check_saved presses F12 and checks the new file and the title."""
    before = set(shots(folder, strict))
    started_at = time.time()
    window.press_x("F12")
    title = window.wait_title(f"the title to say where the screenshot went ({label})",
                              lambda t: t.startswith(SAVED) or t.startswith(NOT_SAVED))
    ended_at = time.time()
    if not title.startswith(SAVED):
        raise Failure(f"{label}: the screenshot was not saved: {title!r}")
    path = title[len(SAVED):]
    new = sorted(set(shots(folder, strict)) - before)
    if os.path.dirname(path) != os.path.realpath(folder) or new != [os.path.basename(path)]:
        raise Failure(f"{label}: the title says {path!r}; new files in {folder}: {new}")
    stamp = NAME.match(new[0]).group(1)
    if not local_stamp(started_at) <= stamp <= local_stamp(ended_at):
        raise Failure(f"{label}: {new[0]} is not named by the local time (TZ={TZ}): between "
                      f"{local_stamp(started_at)} and {local_stamp(ended_at)}")
    with open(path, "rb") as f:
        compare(Image.decode(f.read(), "png"), expected_png, f"the screenshot {label}", args.work_dir)
    print(f"{label}: {title!r}, identical to torvel-headless's PNG")
    return path


def screenshots_in_pictures(args, xserver, home, config):
    pictures = os.path.join(home, PICTURES)
    with started(args, xserver, "pictures", HOME=home, XDG_CONFIG_HOME=config, TZ=TZ,
                 SDL_EVENT_LOGGING="1") as (game, window):
        window.press(KEYS)
        window.settled()
        expected, _ = headless(args.headless, KEYS, args.work_dir, "chosen")
        check_saved(args, window, expected, pictures, "in the pictures folder")

        # Two more at once: never the same name, numbered within their second.
        window.press_x("F12", "F12")
        wait_for("three screenshots in the pictures folder",
                 lambda: len(shots(pictures, strict=False)) >= 3, 15)
        names = shots(pictures)
        if len(names) != 3:
            raise Failure(f"three F12 presses left {names}")
        check_numbering(names)
        print(f"F12 three times: {names}")

        # F12 held down until the X server's key repeat has pressed it three
        # more times (SDL's event log tells them) saves one picture.
        window.x.xdotool("keydown", "F12")
        try:
            wait_for("three repeats of the held F12 in SDL's event log",
                     lambda: len(re.findall(F12_REPEAT, game.stderr())) >= 3, 15)
        finally:
            window.x.xdotool("keyup", "F12")
        wait_for("a fourth screenshot", lambda: len(shots(pictures, strict=False)) >= 4, 15)

        window.wait_title("the title to go back to Torvel", lambda t: t == "Torvel", 15)
        print("the title went back to 'Torvel'")
        # F12 gave the game no key: the next Enter plays a2-a4 as in the headless run.
        window.press(["enter"])
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        expected, _ = headless(args.headless, KEYS + ["enter"], args.work_dir, "played")
        compare(shown, expected, "a2-a4 played after the screenshots", args.work_dir)
        names = shots(pictures)
        if len(names) != 4:
            raise Failure(f"F12 held down while its key repeated saved {len(names) - 3} "
                          f"pictures, not one: {names}")
        print("F12 held down: one picture saved")
        window.press(["esc"])
        if game.wait_exit("Esc was typed") != 0:
            raise Failure(f"Esc did not end torvel with exit code 0:\n{game.stderr()}")
        print("the game went on after the screenshots; Esc: exit code 0")


def screenshot_failing(args, xserver, home):
    # /proc is a folder that takes no new file, even for root.
    config = write_settings(os.path.join(args.work_dir, "config-proc"), 'XDG_PICTURES_DIR="/proc"\n')
    with started(args, xserver, "failing", HOME=home, XDG_CONFIG_HOME=config) as (game, window):
        window.settled()
        window.press_x("F12")
        title = window.wait_title("the title to report the failed screenshot",
                                  lambda t: t.startswith(NOT_SAVED), 15)
        window.press(["enter"])
        _, shown = unscale(Image.decode(window.settled(), "xwd"))
        expected, _ = headless(args.headless, ["enter"], args.work_dir, "after_failure")
        compare(shown, expected, "a2 chosen after the failed screenshot", args.work_dir)
        game.check_running("the harness checked that it went on")
        print(f"a screenshot that cannot be written: {title!r}; the game went on")


def screenshot_here(args, xserver, home):
    # No settings file: the current folder, the test's work folder.
    config = write_settings(os.path.join(args.work_dir, "config-none"), None)
    with started(args, xserver, "here", HOME=home, XDG_CONFIG_HOME=config, TZ=TZ) as (game, window):
        game_cwd = os.path.realpath(f"/proc/{game.pid}/cwd")
        window.settled()
        expected, _ = headless(args.headless, [], args.work_dir, "start")
        path = check_saved(args, window, expected, game_cwd, "without user-dirs settings",
                           strict=False)
        os.remove(path)


def body(args, xserver):
    home = os.path.join(args.work_dir, "home")
    os.makedirs(os.path.join(home, PICTURES))
    os.makedirs(os.path.join(home, "Desktop"))
    config = write_settings(os.path.join(args.work_dir, "config"), SETTINGS)
    screenshots_in_pictures(args, xserver, home, config)
    screenshot_failing(args, xserver, home)
    screenshot_here(args, xserver, home)


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
