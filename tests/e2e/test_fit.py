#!/usr/bin/env python3
"""The screen as large as fits, sharply, in the real window under a window
manager (openbox): fullscreen on a 1366 x 768, a 1920 x 1080 and a handheld's
1280 x 800 screen, and a window resized to an odd size. On each, the picture found on a grab fills at
least 90 % of the fit in the screen's shape; the middle of every one of the
640 x 480 screen pixels shows torvel-headless's colour (no row or column
lost); a pixel blends colours only within one pixel of a colour edge of the
screen; clicks 6 pixels inside squares' edges play the move at the new
scale. A refusal's notice is written in the black border beside the picture
in fullscreen, the picture staying torvel-headless's, and goes after its
3 seconds; in the window without room for it, only the title tells it."""

import os
import sys
import time

from desktop import XServer, started
from harness import main
from pictures import HEIGHT, WIDTH, Image, headless
from support import Failure, wait_for
from window_manager import WindowManager

ODD_WINDOW = (1501, 1103)  # on the harness's 1920 x 1200 screen
REFUSAL = ["enter", "enter"]  # Enter twice on a2: "Cant Take your Own"


class Shown:
    """Where the screen is shown in a grab: its picture found as the part
    that is not black (the screen's own edges are light grey), and each
    screen pixel's span in it."""

    def __init__(self, grab, label):
        self.grab, self.label = grab, label
        black = b"\0\0\0"
        rows = [y for y in range(grab.height)
                if grab.rgb[3 * y * grab.width:3 * (y + 1) * grab.width] != black * grab.width]
        if not rows:
            raise Failure(f"{label}: the window is all black")
        self.top, bottom = rows[0], rows[-1] + 1
        middle = grab.rgb[3 * ((self.top + bottom) // 2) * grab.width:
                          3 * ((self.top + bottom) // 2 + 1) * grab.width]
        columns = [x for x in range(grab.width) if middle[3 * x:3 * x + 3] != black]
        self.left, right = columns[0], columns[-1] + 1
        self.width, self.height = right - self.left, bottom - self.top
        self.fx, self.fy = self.width / WIDTH, self.height / HEIGHT

    def column(self, at):
        """column: the screen column under the middle of grab column `at`."""
        return min(WIDTH - 1, max(0, int((at - self.left + 0.5) / self.fx)))

    def row(self, at):
        return min(HEIGHT - 1, max(0, int((at - self.top + 0.5) / self.fy)))

    def point(self, x, y):
        """point: the grab pixel at the middle of screen pixel (x, y)."""
        return int(self.left + (x + 0.5) * self.fx), int(self.top + (y + 0.5) * self.fy)


def check_fit(shown, size):
    fit = min(size[0] / WIDTH, size[1] / HEIGHT)
    if shown.width < 0.9 * fit * WIDTH or shown.height < 0.9 * fit * HEIGHT:
        raise Failure(f"{shown.label}: the picture is {shown.width} x {shown.height}, under 90 % "
                      f"of the fit ({fit * WIDTH:.0f} x {fit * HEIGHT:.0f})")
    if abs(shown.fx - shown.fy) > 2 / HEIGHT:
        raise Failure(f"{shown.label}: the picture ({shown.width} x {shown.height}) is out of "
                      f"the screen's shape")
    if shown.width > size[0] or shown.height > size[1]:
        raise Failure(f"{shown.label}: the picture is larger than the window")
    return fit


def distance(a, b):
    return sum((p - q) ** 2 for p, q in zip(a, b))


def check_middles(shown, expected):
    """Every screen pixel's middle shows its colour: exactly where the
    pixels around it are of its colour, else nearer to it than to any of
    theirs (a blend that leans its way)."""
    grab = shown.grab
    for y in range(HEIGHT):
        for x in range(WIDTH):
            want = expected.pixel(x, y)
            got = grab.pixel(*shown.point(x, y))
            if got == want:
                continue
            around = {expected.pixel(i, j) for j in range(max(0, y - 1), min(HEIGHT, y + 2))
                      for i in range(max(0, x - 1), min(WIDTH, x + 2))} - {want}
            if not around:
                raise Failure(f"{shown.label}: screen pixel ({x}, {y}) shows {got} at "
                              f"{shown.point(x, y)}, not torvel-headless's {want}")
            if any(distance(got, other) <= distance(got, want) for other in around):
                raise Failure(f"{shown.label}: screen pixel ({x}, {y}) shows {got} at "
                              f"{shown.point(x, y)}, nearer another colour than its own {want}")


def check_edges(shown, expected):
    """A pixel of the picture that is not its screen pixel's colour lies
    within one pixel of a screen pixel of another colour, and is a blend of
    the colours there (each channel between theirs). Returns how many
    pixels are blended."""
    grab = shown.grab
    columns = [shown.column(x) for x in range(shown.left, shown.left + shown.width)]
    near = [(shown.column(x - 1), shown.column(x + 1))
            for x in range(shown.left, shown.left + shown.width)]
    blended = 0
    for y in range(shown.top, shown.top + shown.height):
        sy = shown.row(y)
        source = expected.rgb[3 * sy * WIDTH:3 * (sy + 1) * WIDTH]
        want = b"".join(source[3 * c:3 * c + 3] for c in columns)
        start = 3 * (y * grab.width + shown.left)
        got = grab.rgb[start:start + 3 * shown.width]
        if got == want:
            continue
        rows = range(shown.row(y - 1), shown.row(y + 1) + 1)
        for i in range(shown.width):
            pixel = got[3 * i:3 * i + 3]
            if pixel == want[3 * i:3 * i + 3]:
                continue
            first, last = near[i]
            colours = {expected.pixel(c, r) for r in rows for c in range(first, last + 1)}
            if len(colours) < 2 or any(min(c[k] for c in colours) > pixel[k] or
                                       max(c[k] for c in colours) < pixel[k] for k in range(3)):
                raise Failure(f"{shown.label}: pixel ({shown.left + i}, {y}) is {tuple(pixel)}, "
                              f"no blend of the colours within one pixel of it {sorted(colours)}")
            blended += 1
    return blended


def picture_of(grab, shown):
    """picture_of: the bytes of a grab where `shown` found the picture."""
    return b"".join(grab.rgb[3 * (y * grab.width + shown.left):
                             3 * (y * grab.width + shown.left + shown.width)]
                    for y in range(shown.top, shown.top + shown.height))


def border_lit(grab, shown, side):
    """border_lit counts the colour channels of a grab that are not black in
    the border band left or right of the picture `shown` found (and above
    and below it, for the side's share of the width)."""
    lo, hi = (0, shown.left) if side == "left" else (shown.left + shown.width, grab.width)
    count = 0
    for y in range(grab.height):
        band = grab.rgb[3 * (y * grab.width + lo):3 * (y * grab.width + hi)]
        count += len(band) - band.count(0)
    return count


def square_point(shown, name, dx, dy):
    """square_point: the grab point in the middle of the screen pixel dx, dy
    from the top-left corner of the square named like "e4"."""
    file, rank = ord(name[0]) - ord("a") + 1, int(name[1])
    return shown.point(40 * file - 10 + dx, 450 - 40 * rank + dy)


def look(args, window, typed, label, number):
    """look grabs the settled window and checks it against torvel-headless
    after the keys and clicks typed."""
    grab = Image.decode(window.settled(), "xwd")
    grab.save_png(os.path.join(args.work_dir, f"{number:02d}-{label.replace(' ', '_')}.png"))
    expected, _ = headless(args.headless, typed, args.work_dir, f"{label.replace(' ', '_')}")
    shown = Shown(grab, label)
    check_middles(shown, expected)
    blended = check_edges(shown, expected)
    return shown, blended


def play(args, xserver, name, size, fullscreen, resize=None):
    game_args = ["--fullscreen"] if fullscreen else []
    with started(args, xserver, name, game_args=game_args) as (game, window):
        if resize:
            rc, out = xserver.xdotool("windowsize", "--sync", window.id, *map(str, resize))
            if rc != 0:
                raise Failure(f"xdotool could not resize the window: {out}")
        wait_for(f"{name}: the window to be {size[0]} x {size[1]}", lambda: window.size() == size, 15)
        typed = []
        shown, blended = look(args, window, typed, f"{name} start-up", 1)
        fit = check_fit(shown, size)
        print(f"{name}: picture {shown.width} x {shown.height} at ({shown.left}, {shown.top}), "
              f"{shown.fx:.3f}x of a fit of {fit:.3f}x; every pixel's middle its own colour, "
              f"{blended} pixels blended at edges")

        window.press(REFUSAL)
        typed += REFUSAL
        pressed = time.monotonic()
        # The border while the notice lasts (3 s), grabbed as fast as can be
        # until it is dark again, then the settled screen, checked against
        # torvel-headless.
        grabs, titles, went = [], set(), None
        while time.monotonic() < pressed + 10:
            grabs.append(Image.decode(window.grab(), "xwd"))
            titles.add(window.title())
            if time.monotonic() > pressed + 2.5 and not fullscreen:
                break
            if len(grabs) > 1 and border_lit(grabs[-2], shown, "right") and \
                    not border_lit(grabs[-1], shown, "right"):
                went = time.monotonic() - pressed
                break
        refused, _ = look(args, window, typed, f"{name} refusal", 2)
        final = picture_of(refused.grab, shown)
        lit = [(border_lit(g, shown, "right"), border_lit(g, shown, "left"), picture_of(g, shown))
               for g in grabs]
        if "Torvel \N{EM DASH} Cant Take your Own" not in titles:
            raise Failure(f"{name}: the title does not tell the refusal: {sorted(titles)}")
        if fullscreen:
            beside = [(right, g) for (right, left, picture), g in zip(lit, grabs)
                      if right > 200 and left == 0 and picture == final]
            if not beside:
                raise Failure(f"{name}: no grab of {len(grabs)} in the 2.5 s after the refusal "
                              f"shows it right of the final picture (channels lit right, left of "
                              f"it: {[(r, l) for r, l, _ in lit]})")
            beside[-1][1].save_png(os.path.join(args.work_dir, f"02-{name}_refusal_notice.png"))
            print(f"{name}: the refusal written right of the picture ({beside[-1][0]} channels lit) in "
                  f"{len(beside)} of {len(grabs)} grabs, the picture torvel-headless's")
            if went is None:
                raise Failure(f"{name}: the refusal's notice was still there 10 s after it")
            print(f"{name}: the notice went {went:.1f} s after the refusal")
        elif any(right or left for right, left, _ in lit):
            raise Failure(f"{name}: pixels lit in a border with no room for a notice")

        # Clicks 6 screen pixels inside the squares' edges, at the new scale.
        window.click(square_point(shown, "e2", 6, 6), square_point(shown, "e4", 33, 33))
        typed += ["click", "e2", "click", "e4"]
        look(args, window, typed, f"{name} e2-e4 by clicks", 3)
        print(f"{name}: e2-e4 by clicks near the squares' corners, as torvel-headless plays it")
        window.press(["esc"])
        if game.wait_exit("Esc was typed") != 0:
            raise Failure(f"{name}: Esc did not end torvel with exit code 0:\n{game.stderr()}")


def on_screen(args, size, name):
    """on_screen plays fullscreen on an X screen of its own of this size."""
    xserver = XServer(args.work_dir, f"{size[0]}x{size[1]}x24", f"xvfb-{name}")
    try:
        wm = WindowManager(xserver, args.work_dir, f"openbox-{name}")
        try:
            play(args, xserver, name, size, fullscreen=True)
        finally:
            wm.stop()
    finally:
        xserver.stop()


def body(args, xserver):
    on_screen(args, (1366, 768), "fullscreen-1366x768")
    on_screen(args, (1920, 1080), "fullscreen-1920x1080")
    on_screen(args, (1280, 800), "fullscreen-1280x800")
    wm = WindowManager(xserver, args.work_dir)
    try:
        play(args, xserver, "odd-window", ODD_WINDOW, fullscreen=False, resize=ODD_WINDOW)
    finally:
        wm.stop()


if __name__ == "__main__":
    sys.exit(main(__doc__, body, tools=("Xvfb", "xdotool", "xwd", "convert", "openbox", "xprop",
                                        "xlogo")))
