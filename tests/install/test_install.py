#!/usr/bin/env python3
"""The installed tree: `cmake --install` into a temporary prefix puts exactly
the programs, the menu entry, the AppStream metainfo, the icon and the manual
page (with torvel-headless's link to it) in their places; the installed
programs run; desktop-file-validate accepts the menu entry; the icon is the
game's own knight on g1, as start-up draws it, scaled up; the manual page
formats without warnings and names every option and key."""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIP = 77

# The icon: the 32 x 32 pixels of square g1 (x 270..309, y 410..449 on the
# screen) from (4, 6) on, each shown as a 4 x 4 block.
SQUARE_LEFT, SQUARE_TOP, CUT_LEFT, CUT_TOP, CUT, SCALE = 270, 410, 4, 6, 32, 4


def expected_files(app_id):
    """expected_files lists what `cmake --install` puts under the prefix; the
    menu entry and metainfo are named by the application's id."""
    return sorted([
        "bin/torvel",
        "bin/torvel-headless",
        f"share/applications/{app_id}.desktop",
        "share/doc/torvel/fairy-stockfish-torvel.ini",
        "share/icons/hicolor/128x128/apps/torvel.png",
        "share/man/man6/torvel-headless.6",
        "share/man/man6/torvel.6",
        f"share/metainfo/{app_id}.metainfo.xml",
        f"share/mime/packages/{app_id}.xml",
    ])


class Failure(Exception):
    pass


def run(cmd, **kw):
    try:
        return subprocess.run(cmd, capture_output=True, timeout=60, **kw)
    except subprocess.TimeoutExpired:
        raise Failure(f"{cmd[0]} did not finish within 60 s")


def text(data):
    return data.decode(errors="replace")


def read_png(path):
    """read_png decodes an 8-bit RGB or RGBA PNG without interlacing into
    (width, height, rows of RGB tuples)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}: "
                      "not an 8-bit RGB(A) picture")
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def install(args, prefix):
    done = run([args.cmake, "--install", args.build_dir, "--prefix", prefix])
    if done.returncode != 0:
        raise Failure(f"cmake --install failed with code {done.returncode}:\n{text(done.stderr)}")
    found = sorted(os.path.relpath(os.path.join(d, f), prefix)
                   for d, _, files in os.walk(prefix) for f in files)
    expected = expected_files(args.app_id)
    if found != expected:
        raise Failure(f"installed files: {found}\nexpected exactly: {expected}")
    for program in ("bin/torvel", "bin/torvel-headless"):
        if not os.access(os.path.join(prefix, program), os.X_OK):
            raise Failure(f"{program} is installed without execute permission")
    link = os.path.join(prefix, "share/man/man6/torvel-headless.6")
    if not os.path.islink(link) or os.readlink(link) != "torvel.6":
        raise Failure("share/man/man6/torvel-headless.6 is not a link to torvel.6")
    print("installed exactly: " + ", ".join(found))


def check_programs(args, prefix, work):
    done = run([os.path.join(prefix, "bin/torvel"), "--version"])
    if done.returncode != 0 or text(done.stdout) != f"torvel {args.version}\n":
        raise Failure(f"installed torvel --version gave code {done.returncode} and "
                      f"{text(done.stdout)!r}, not 'torvel {args.version}'")
    script = os.path.join(work, "esc.keys")
    with open(script, "w") as f:
        f.write("esc\n")
    done = run([os.path.join(prefix, "bin/torvel-headless"), script])
    if done.returncode != 0 or text(done.stdout).splitlines()[-1:] != ["exit 0"]:
        raise Failure(f"installed torvel-headless with Esc gave code {done.returncode}, "
                      f"log ending {text(done.stdout).splitlines()[-1:]}")
    print(f"installed programs run: torvel {args.version}; torvel-headless ends on Esc with exit 0")


def check_desktop_entry(args, prefix):
    path = os.path.join(prefix, f"share/applications/{args.app_id}.desktop")
    done = run(["desktop-file-validate", path])
    if done.returncode != 0 or done.stdout.strip() or done.stderr.strip():
        raise Failure(f"desktop-file-validate {path} (code {done.returncode}):\n"
                      f"{text(done.stdout)}{text(done.stderr)}")
    groups = {}
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("[") and line.endswith("]"):
                group = groups.setdefault(line[1:-1], {})
            elif "=" in line and not line.startswith("#"):
                group.update([line.split("=", 1)])
    entry = groups.get("Desktop Entry", {})
    wanted = {"Type": "Application", "Exec": "torvel %f", "Icon": "torvel", "Terminal": "false",
              "MimeType": "application/x-torvel;"}
    wrong = {k: entry.get(k) for k, v in wanted.items() if entry.get(k) != v}
    if wrong or "Game" not in entry.get("Categories", "").split(";"):
        raise Failure(f"the menu entry has {wrong or entry.get('Categories')}, wanted {wanted} "
                      "and the Game category")
    action = groups.get("Desktop Action continue", {})
    if "continue" not in entry.get("Actions", "").split(";") or action != {
            "Name": "Continue the last game", "Exec": "torvel --continue"}:
        raise Failure(f"the menu entry's actions are {entry.get('Actions')!r}, {action}: wanted "
                      "continue, \"Continue the last game\" running torvel --continue")
    # The action's command, run as the menu runs it, with nothing kept and no
    # display: it says that it starts a new game before it needs the window.
    state = tempfile.mkdtemp(prefix="torvel-action-")
    command = action["Exec"].split()
    done = run([os.path.join(prefix, "bin", command[0])] + command[1:],
               env=dict(os.environ, XDG_STATE_HOME=state, SDL_VIDEODRIVER="offscreen-not-there",
                        SDL_AUDIODRIVER="dummy"))
    shutil.rmtree(state)
    if "no game was kept to go on with: a new game" not in text(done.stderr):
        raise Failure(f"the Continue action's command with nothing kept said {text(done.stderr)!r}")
    print("menu entry: desktop-file-validate accepts it; Exec=torvel %f for game files, Icon=torvel, "
          "category Game; "
          "its action \"Continue the last game\" runs torvel --continue, which says when "
          "nothing is kept")


def check_icon(prefix, work):
    width, height, icon = read_png(os.path.join(prefix, "share/icons/hicolor/128x128/apps/torvel.png"))
    if (width, height) != (CUT * SCALE, CUT * SCALE):
        raise Failure(f"the icon is {width} x {height}, not 128 x 128")
    shot = os.path.join(work, "start-up.png")
    empty = os.path.join(work, "empty.keys")
    open(empty, "w").close()
    done = run([os.path.join(prefix, "bin/torvel-headless"), "--png", shot, empty])
    if done.returncode != 0:
        raise Failure(f"torvel-headless --png failed: {text(done.stderr)}")
    _, _, screen = read_png(shot)
    top, left = SQUARE_TOP + CUT_TOP, SQUARE_LEFT + CUT_LEFT
    wrong = [(x, y) for y in range(height) for x in range(width)
             if icon[y][x] != screen[top + y // SCALE][left + x // SCALE]]
    if wrong:
        raise Failure(f"{len(wrong)} icon pixels differ from the knight on g1 at start-up, "
                      f"first at {wrong[0]}")
    # The cut holds the whole glyph: the rest of the square is its plain colour.
    ground = screen[SQUARE_TOP][SQUARE_LEFT]
    outside = [(x, y) for y in range(SQUARE_TOP, SQUARE_TOP + 40) for x in range(SQUARE_LEFT, SQUARE_LEFT + 40)
               if not (left <= x < left + CUT and top <= y < top + CUT) and screen[y][x] != ground]
    colours = {p for row in icon for p in row}
    if outside or len(colours) != 2:
        raise Failure(f"the icon cuts the glyph (pixels outside it: {outside[:4]}) or has "
                      f"{len(colours)} colours, not the square's and the piece's")
    print(f"icon: 128 x 128, the knight on g1 from torvel-headless's start-up screen at 4x, "
          f"colours {sorted(colours)}")


def check_manual(args, prefix):
    page = os.path.join(prefix, "share/man/man6/torvel.6")
    with open(page) as f:
        heading = next((line for line in f if line.startswith(".TH ")), "")
    if f'"Torvel {args.version}"' not in heading:
        raise Failure(f"the manual page's heading {heading.strip()!r} lacks the version {args.version}")
    done = run(["groff", "-man", "-Tutf8", "-ww", "-z", page])
    if done.returncode != 0 or done.stderr.strip():
        raise Failure(f"groff warns about the manual page:\n{text(done.stderr)}")
    done = run(["lexgrog", page])
    if done.returncode != 0 or '"torvel' not in text(done.stdout):
        raise Failure(f"man-db cannot read the page's NAME line: {text(done.stdout)}{text(done.stderr)}")
    # Long lines and no hyphenation, so that no name is broken across lines.
    done = run(["groff", "-man", "-Tutf8", "-P-cbou", "-rLL=1000n", "-rHY=0", page])
    shown = text(done.stdout)
    options = set()
    for program in ("torvel", "torvel-headless"):
        usage = run([os.path.join(prefix, "bin", program), "--help"])
        options |= set(re.findall(r"^\s+(--[a-z]+)", text(usage.stdout), re.M))
    names = sorted(options) + ["Alt+Enter", "F11", "F12", "Ctrl+M", "Esc", "Enter",
                               "text X Y COLOUR SIZE", "sound HZ", "delay MS", "nosound",
                               "key CODE", "exit CODE", "eof", "XDG_PICTURES_DIR",
                               "user-dirs.dirs", "torvel-YYYYMMDD-HHMMSS.png"]
    missing = [n for n in names if n not in shown]
    if len(options) < 4 or missing:
        raise Failure(f"the manual page lacks {missing} (options found in --help: {sorted(options)})")
    print(f"manual page: formats without warnings, names {', '.join(names)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--work-dir", required=True)
    args = parser.parse_args()
    missing = [t for t in ("desktop-file-validate", "groff", "lexgrog") if shutil.which(t) is None]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed (scripts/install-deps.sh --test)")
        return SKIP
    shutil.rmtree(args.work_dir, ignore_errors=True)
    os.makedirs(args.work_dir)
    prefix = os.path.join(args.work_dir, "prefix")
    try:
        install(args, prefix)
        check_programs(args, prefix, args.work_dir)
        check_desktop_entry(args, prefix)
        check_icon(prefix, args.work_dir)
        check_manual(args, prefix)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
