#!/usr/bin/env python3
"""Sound through the real audio path: torvel with SDL's disk audio driver
writes its samples to a file, in which the start-up tone must be a 600 Hz
square wave of 80 ms and the tone of choosing a piece 500 Hz for 100 ms
(frequency within 2 %, length within 20 ms), and nothing else sounds."""

import os
import sys
import time

from desktop import started
from harness import main
from pictures import Image, compare, headless, unscale
from support import Failure
from tones import find_tones, read_s16le

RATE = 44100  # SDL's disk driver writes what the program opened: 44100 Hz S16LE mono
EXPECTED = [("the start-up tone", 600, 80), ("the tone of choosing a piece", 500, 100)]


def body(args, xserver):
    raw = os.path.join(args.work_dir, "sound.raw")
    with started(args, xserver, "sound", SDL_AUDIODRIVER="disk",
                 SDL_DISKAUDIOFILE=raw) as (game, window):
        # The start-up screen is drawn after the start-up tone, so once it
        # shows, the tone is over and Enter cannot cut it short.
        for name, keys in (("start-up", []), ("a2 chosen", ["enter"])):
            window.press(keys)
            _, shown = unscale(Image.decode(window.settled(), "xwd"))
            expected, _ = headless(args.headless, keys, args.work_dir, name.replace(" ", "_"))
            compare(shown, expected, name, args.work_dir)
        window.press(["esc"])
        code = game.wait_exit("Esc was typed")
        ran = time.monotonic() - game.started
    if code != 0:
        raise Failure(f"Esc ended torvel with exit code {code}, not 0:\n{game.stderr()}")
    check_format(raw, ran)
    tones = find_tones(read_s16le(raw), RATE)
    for tone in tones:
        print(tone)
    if len(tones) != len(EXPECTED):
        raise Failure(f"{len(tones)} tones in the audio file, not {len(EXPECTED)}: "
                      + "; ".join(str(t) for t in tones))
    for tone, (what, hz, ms) in zip(tones, EXPECTED):
        check_tone(tone, what, hz, ms)


def check_format(raw, ran):
    """check_format checks that the file grew at the byte rate of 44100 Hz
    16-bit mono: the disk driver writes silence too, at about real time."""
    if not os.path.exists(raw):
        raise Failure(f"torvel wrote no audio file {raw}: it did not open SDL's disk audio")
    rate = os.path.getsize(raw) / ran
    print(f"audio file: {os.path.getsize(raw)} bytes in {ran:.2f} s of running, "
          f"{rate:.0f} bytes/s (44100 Hz S16 mono: 88200)")
    if not 0.6 * 2 * RATE <= rate <= 1.25 * 2 * RATE:
        raise Failure(f"the audio file grew by {rate:.0f} bytes per second, not about "
                      f"{2 * RATE}: the audio device was not opened as 44100 Hz 16-bit mono")


def check_tone(tone, what, hz, ms):
    """check_tone fails unless the tone is a square wave of hz for about ms."""
    if abs(tone.hz - hz) > 0.02 * hz:
        raise Failure(f"{what} is {tone.hz:.1f} Hz, not {hz} Hz within 2 %")
    if abs(tone.length_ms - ms) > 20:
        raise Failure(f"{what} lasts {tone.length_ms:.1f} ms, not {ms} ms within 20 ms")
    if tone.two_level < 0.95 or not 0.45 <= tone.duty <= 0.55 or tone.fundamental < 0.7:
        raise Failure(f"{what} is not a square wave: {tone}")


if __name__ == "__main__":
    sys.exit(main(__doc__, body))
