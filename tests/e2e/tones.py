"""Tones in raw audio samples: where each starts, how long it lasts, its
frequency from zero crossings and from a Goertzel filter, and how square its
wave is. Standard library only."""

import array
import math
import sys
from dataclasses import dataclass


@dataclass
class Tone:
    start_ms: float
    length_ms: float
    hz: float           # from the zero crossings
    peak: int           # the largest magnitude
    two_level: float    # share of samples at +peak or -peak (within 2 %)
    duty: float         # share of samples above zero
    fundamental: float  # share of the power at hz (about 0.81 for a square wave)

    def __str__(self):
        return (f"tone at {self.start_ms:8.1f} ms, {self.length_ms:6.1f} ms long, "
                f"{self.hz:7.1f} Hz, peak {self.peak}, two-level {self.two_level:.3f}, "
                f"duty {self.duty:.3f}, power at the fundamental {self.fundamental:.3f}")


def read_s16le(path):
    """read_s16le reads headerless signed 16-bit little-endian mono samples."""
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def find_tones(samples, rate, gap_ms=5.0):
    """find_tones splits the samples into tones: runs of sound that are apart
    by at least gap_ms of exact silence."""
    gap = int(rate * gap_ms / 1000)
    tones, start, last = [], None, None
    for i, value in enumerate(samples):
        if value == 0:
            continue
        if start is None:
            start = i
        elif i - last > gap:
            tones.append(measure(samples[start:last + 1], start, rate))
            start = i
        last = i
    if start is not None:
        tones.append(measure(samples[start:last + 1], start, rate))
    return tones


def find_pitched_tones(samples, rate, gap_ms=5.0, change=0.07):
    """find_pitched_tones splits the samples as find_tones does, and each tone
    further where its pitch changes: where a half period (a run of samples of
    one sign) differs from the run a period before by more than `change`, as
    when one tone follows another without a pause. At 44100 Hz a half period
    of one tone varies by a sample (at most 1 in 18, 5.6 %, at 1200 Hz), while
    the game's closest tones, 450 and 500 Hz, differ by at least 4 samples in
    45 (8.9 %): 7 % tells every pair of them apart, 600 Hz after 500 Hz too."""
    found = []
    for tone in find_tones(samples, rate, gap_ms):
        first = int(round(tone.start_ms * rate / 1000))
        part = samples[first:first + int(round(tone.length_ms * rate / 1000))]
        runs, begin = [], 0  # (start, length) of each run of one sign
        for i in range(1, len(part) + 1):
            if i == len(part) or (part[i] > 0) != (part[begin] > 0):
                runs.append((begin, i - begin))
                begin = i
        cut = 0
        for k in range(2, len(runs)):
            before, now = runs[k - 2][1], runs[k][1]  # the same sign, a period apart
            if abs(now - before) > change * before:
                found.append(measure(part[cut:runs[k][0]], first + cut, rate))
                cut = runs[k][0]
        found.append(measure(part[cut:], first + cut, rate))
    return found


def measure(tone, start, rate):
    """measure describes one tone's samples."""
    crossings, sign = [], 0
    for i, value in enumerate(tone):
        now = (value > 0) - (value < 0)
        if now and now != sign:
            if sign:
                crossings.append(i)
            sign = now
    if len(crossings) >= 2:
        hz = (len(crossings) - 1) / 2 / ((crossings[-1] - crossings[0]) / rate)
    else:
        hz = 0.0
    peak = max(abs(v) for v in tone)
    level = 0.98 * peak
    two_level = sum(1 for v in tone if abs(v) >= level) / len(tone)
    duty = sum(1 for v in tone if v > 0) / len(tone)
    return Tone(1000 * start / rate, 1000 * len(tone) / rate, hz, peak, two_level, duty,
                fundamental_share(tone, hz, rate))


def fundamental_share(tone, hz, rate):
    """fundamental_share is the share of the tone's power at hz, by a Goertzel
    filter over the whole tone."""
    if hz <= 0:
        return 0.0
    w = 2 * math.pi * hz / rate
    coefficient = 2 * math.cos(w)
    s1 = s2 = 0.0
    for value in tone:
        s1, s2 = value + coefficient * s1 - s2, s1
    magnitude_sq = s1 * s1 + s2 * s2 - coefficient * s1 * s2
    amplitude = 2 * math.sqrt(max(magnitude_sq, 0.0)) / len(tone)
    power = sum(v * v for v in tone) / len(tone)
    return (amplitude * amplitude / 2) / power if power else 0.0
