"""Pictures: the window's grab and torvel-headless's PNG as RGB, the window
brought back to 640 x 480, and an exact comparison that says where it fails.
ImageMagick's convert turns xwd and PNG into plain PPM."""

import os
import re
import shutil

from support import Failure, run

WIDTH, HEIGHT = 640, 480


def convert_path():
    # The Debian path of ImageMagick's own convert, ahead of any stand-in on PATH.
    for path in ("/usr/bin/convert", shutil.which("convert")):
        if path and os.path.exists(path):
            return path
    raise Failure("ImageMagick's convert is not installed (scripts/install-deps.sh --test)")


class Image:
    """An RGB picture: width, height and 3 bytes per pixel, row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def decode(data, kind):
        done = run([convert_path(), f"{kind}:-", "ppm:-"], stdin=data)
        if done.returncode != 0:
            raise Failure(f"convert could not read the {kind} picture: "
                          f"{done.stderr.decode(errors='replace')}")
        return Image.from_ppm(done.stdout)

    @staticmethod
    def from_ppm(data):
        """from_ppm reads a binary 8-bit PPM (P6): header fields, then RGB."""
        fields, at = [], 0
        while len(fields) < 4 and at < len(data):
            if data[at:at + 1].isspace():
                at += 1
            elif data[at:at + 1] == b"#":
                newline = data.find(b"\n", at)
                at = len(data) if newline < 0 else newline + 1
            else:
                end = at
                while end < len(data) and not data[end:end + 1].isspace():
                    end += 1
                fields.append(data[at:end])
                at = end
        if len(fields) < 4 or fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("convert gave no 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        rgb = data[at + 1:at + 1 + 3 * width * height]
        if len(rgb) != 3 * width * height:
            raise Failure(f"convert's {width} x {height} PPM is cut short")
        return Image(width, height, rgb)

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def save_png(self, path):
        header = b"P6\n%d %d\n255\n" % (self.width, self.height)
        run([convert_path(), "ppm:-", path], stdin=header + self.rgb)


def unscale(image):
    """unscale brings a window showing the 640 x 480 screen at a whole multiple
    back to 640 x 480: it finds the scale from the window size, checks that
    every block of scale x scale pixels is one colour and keeps one pixel of
    each. Returns the scale and the picture."""
    scale = min(image.width // WIDTH, image.height // HEIGHT)
    if scale < 1:
        raise Failure(f"the window is {image.width} x {image.height}, smaller than 640 x 480")
    left = (image.width - WIDTH * scale) // 2
    top = (image.height - HEIGHT * scale) // 2
    row_bytes = 3 * image.width
    out = bytearray()
    for y in range(HEIGHT):
        first = top + y * scale
        row = image.rgb[first * row_bytes + 3 * left:first * row_bytes + 3 * (left + WIDTH * scale)]
        for dy in range(1, scale):
            at = (first + dy) * row_bytes + 3 * left
            if image.rgb[at:at + len(row)] != row:
                raise Failure(f"window row {first + dy} differs from row {first}: "
                              f"the screen is not scaled by whole multiples ({scale}x)")
        # Colour channel c of pixel k of every block at once: the slice that
        # takes every scale-th pixel, starting at pixel k.
        kept = bytearray(3 * WIDTH)
        for c in range(3):
            channel = row[c::3 * scale]
            for k in range(1, scale):
                if row[3 * k + c::3 * scale] != channel:
                    raise Failure(f"pixels in window row {first} are not whole {scale} x "
                                  f"{scale} blocks: the screen is not scaled by whole multiples")
            kept[c::3] = channel
        out += kept
    return scale, Image(WIDTH, HEIGHT, bytes(out))


def compare(actual, expected, what, workdir):
    """compare fails unless the two pictures are identical, naming how many
    pixels differ, where, and where both pictures were saved."""
    if (actual.width, actual.height) != (expected.width, expected.height):
        raise Failure(f"{what}: sizes differ: {actual.width}x{actual.height} against "
                      f"{expected.width}x{expected.height}")
    if actual.rgb == expected.rgb:
        return
    wrong = [(i // 3 % actual.width, i // 3 // actual.width)
             for i in range(0, len(actual.rgb), 3)
             if actual.rgb[i:i + 3] != expected.rgb[i:i + 3]]
    xs, ys = [p[0] for p in wrong], [p[1] for p in wrong]
    stem = os.path.join(workdir, re.sub(r"[^A-Za-z0-9]+", "_", what).strip("_"))
    actual.save_png(stem + ".window.png")
    expected.save_png(stem + ".headless.png")
    samples = ", ".join(f"({x},{y}) window {actual.pixel(x, y)} headless {expected.pixel(x, y)}"
                        for x, y in wrong[:4])
    raise Failure(f"{what}: {len(wrong)} pixels differ from torvel-headless's picture, "
                  f"within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}; {samples}; "
                  f"pictures saved as {stem}.window.png and {stem}.headless.png")


# --- the headless reference --------------------------------------------------

def headless(binary, tokens, workdir, name):
    """headless runs torvel-headless on the key script and returns its final
    screen and its event log lines."""
    script = os.path.join(workdir, f"{name}.keys")
    with open(script, "w") as f:
        f.write(" ".join(tokens) + "\n")
    return headless_file(binary, script, os.path.join(workdir, f"{name}.headless.png"))


def headless_file(binary, script, png):
    """headless_file runs torvel-headless on a script or recording file,
    its final screen written to `png`, and returns that screen and its
    event log lines."""
    done = run([binary, "--png", png, script])
    if done.returncode != 0:
        raise Failure(f"torvel-headless --png {png} {script} exited with code "
                      f"{done.returncode}: {done.stderr.decode(errors='replace')}")
    with open(png, "rb") as f:
        picture = Image.decode(f.read(), "png")
    return picture, done.stdout.decode().splitlines()


def texts(log):
    """texts gives the texts drawn in a visible colour, from an event log."""
    found = []
    for line in log:
        parts = line.split(" ", 5)
        if parts[0] == "text" and parts[3] != "0":
            found.append(parts[5].strip('"'))
    return found


def check_black_border(image, scale, what):
    """check_black_border fails unless every pixel of the window around the
    centred picture at this scale is black."""
    left = (image.width - WIDTH * scale) // 2
    top = (image.height - HEIGHT * scale) // 2
    right, bottom = left + WIDTH * scale, top + HEIGHT * scale
    black = b"\0\0\0"
    for y in range(image.height):
        row = image.rgb[3 * y * image.width:3 * (y + 1) * image.width]
        if top <= y < bottom:
            parts = (row[:3 * left], row[3 * right:])
        else:
            parts = (row,)
        for part in parts:
            if part != black * (len(part) // 3):
                raise Failure(f"{what}: the border around the picture is not black in window row {y}")
