#!/usr/bin/env python3
"""Prints the performance table of scripts/bench.sh.

usage: print_figures.py BENCH_JSON PROCESS_FIGURES

BENCH_JSON is Google Benchmark's JSON output of torvel_bench run with
repetitions (aggregates median, min and max); PROCESS_FIGURES has one line per
run of the real game: the audio driver ("disk": a sound device open, "none":
no sound device), first-frame ms, start-up-picture ms, idle CPU percent, peak
resident kB, the main thread's wakeups while idle.
"""
import json
import os
import statistics
import sys


def load_benchmarks(path):
    """{name: {aggregate: entry}} for every benchmark of the run."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            runs.setdefault(b["run_name"], {})[b["aggregate_name"]] = b
    # A single repetition has no aggregates: its one figure is all three.
    for b in data["benchmarks"]:
        if b.get("run_type") == "iteration" and b["run_name"] not in runs:
            runs[b["run_name"]] = {"median": b, "min": b, "max": b}
    return data["context"], runs


def load_process(path):
    """{driver: [[first ms, start-up ms, idle CPU %, peak MB, wakeups], ...]}"""
    runs = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 6:
                values = [float(p) for p in parts[1:]]
                values[3] /= 1024.0  # kB to MB
                runs.setdefault(parts[0], []).append(values)
    return runs


def ns(entry):
    """An entry's CPU time in nanoseconds; for a benchmark that times itself
    (the takeback, whose game is played anew untimed before each), its own time."""
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[entry["time_unit"]]
    timed = entry["run_name"].endswith("/manual_time")
    return (entry["real_time"] if timed else entry["cpu_time"]) * scale


def show(value_ns):
    if value_ns >= 1e6:
        return "%.2f ms" % (value_ns / 1e6)
    if value_ns >= 1e3:
        return "%.0f us" % (value_ns / 1e3)
    return "%.0f ns" % value_ns


def row(cells, widths):
    return "| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |"


def table(header, rows):
    widths = [max(len(r[i]) for r in [header] + rows) for i in range(len(header))]
    lines = [row(header, widths), "|" + "|".join("-" * (w + 2) for w in widths) + "|"]
    lines += [row(r, widths) for r in rows]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    context, runs = load_benchmarks(sys.argv[1])
    process = load_process(sys.argv[2])
    rows = []

    def add(label, name, target, counters=False):
        agg = runs[name]
        median, low, high = ns(agg["median"]), ns(agg["min"]), ns(agg["max"])
        note = ""
        if counters:
            evals = agg["median"]["evaluations"]
            note = "%d evaluations, %.0f ns each" % (evals, agg["median"]["time_per_eval"] * 1e9)
        rows.append([label, show(median), "%s .. %s" % (show(low), show(high)), note, target])

    # The evaluation over leaves recorded from the bench turns, beside the
    # rules' reading of the same leaves.
    leaves = runs["EvaluateByRulesRealLeaves"]["median"]
    reference = ns(leaves)
    for name, label, goal in (("EvaluateRealLeaves", "Evaluate", 0.5),
                              ("ScoreRealLeaves", "The third ply's scoring, from its position's counts", 0.3)):
        add("%s over %s" % (label, leaves.get("label", "recorded leaves")), name, "")
        rows.append(["%s over EvaluateByRules on the same leaves" % label,
                     "%.3f x" % (ns(runs[name]["median"]) / reference), "", "medians", "<= %.2f x" % goal])
    add("Reference: EvaluateByRules over the same leaves", "EvaluateByRulesRealLeaves", "")
    turns = sorted((n for n in runs if n.startswith("ComputerTurn/")), key=lambda n: int(n.split("/")[1]))
    per_eval = []
    slowest = 0.0
    for name in turns:
        label = runs[name]["median"].get("label", name)
        add("Computer's turn: " + label, name, "", counters=True)
        per_eval.append(runs[name]["median"]["time_per_eval"] * 1e9)
        slowest = max(slowest, ns(runs[name]["median"]))
    rows.append(["Computer's turn, median per evaluated position", "%.0f ns" % statistics.median(per_eval),
                 "", "over the %d turns" % len(turns), ""])
    rows.append(["Computer's turn, slowest position", show(slowest), "", "", ""])
    # Each turn beside its reference, the same turn as the rules read
    # (PlainTurn), with the font's kept texts warm (as in a game) and cold.
    sums = {"warm": [0.0, 0.0], "cold": [0.0, 0.0]}
    for name in turns:
        index = name.split("/")[1]
        plain = "PlainTurn/" + index
        cold = "ComputerTurnColdText/%s/manual_time" % index
        if plain not in runs:
            continue
        label = runs[name]["median"].get("label", name)
        add("Reference: the same turn as the rules read, straight", plain, "")
        reference = ns(runs[plain]["median"])
        game = ns(runs[name]["median"])
        sums["warm"][0] += game
        sums["warm"][1] += reference
        rows.append(["Turn over its plain reading: " + label, "%.3f" % (game / reference), "",
                     "medians", "<= 0.2"])
        if cold in runs:
            add("The same turn, none of its texts kept by the font", cold, "")
            sums["cold"][0] += ns(runs[cold]["median"])
            sums["cold"][1] += reference
            rows.append(["Turn, texts cold, over its plain reading: " + label,
                         "%.3f" % (ns(runs[cold]["median"]) / reference), "", "medians", ""])
    for kind, goal in (("warm", "<= 0.12"), ("cold", "")):
        game, reference = sums[kind]
        if reference > 0:
            rows.append(["Turns, all %d, texts %s, over their plain reading" % (len(turns), kind),
                         "%.3f" % (game / reference), "", "sums of the medians", goal])
    name = "TakeBackInLongGame/200/manual_time"
    if name in runs:
        add("Takeback of the last move, game of %s" % runs[name]["median"].get("label", "200 moves"),
            name, "")
    name = "ReplayLongGame/200"
    if name in runs:
        add("The same game replayed quietly from start-up (torvel --continue, the page's reload)",
            name, "")
    add("Start-up screen (title, panel, board, 32 pieces)", "StartUpScreen", "")
    for kind, name in enumerate(["pawn", "knight", "rook", "bishop", "queen", "king"], start=1):
        add("DrawPiece, one " + name, "DrawPieceGlyph/%d" % kind, "")
    for size, whole, target in (("1366/768", 0, "<= 4 ms"), ("1366/768", 1, ""), ("1920/1080", 0, ""),
                                ("3840/2160", 0, "<= 8 ms"), ("3840/2160", 1, "")):
        name = "WindowFrame/%s/%d" % (size, whole)
        if name in runs:
            shown = runs[name]["median"].get("label", "")
            how = "whole multiples only" if whole else "as large as fits"
            add("Window frame at %s, %s: the screen %s, a notice in the border"
                % (size.replace("/", " x "), how, shown), name, target)

    def figure(label, runs, column, unit, fmt, target):
        values = [r[column] for r in runs]
        rows.append([label, (fmt % statistics.median(values)) + unit,
                     (fmt % min(values)) + unit + " .. " + (fmt % max(values)) + unit,
                     "%d runs of torvel under Xvfb" % len(values), target])

    with_sound, without = process.get("disk", []), process.get("none", [])
    if with_sound:
        figure("Start to first presented frame", with_sound, 0, " ms", "%.0f", "<= 100 ms")
        figure("Start to the start-up picture (after the 80 ms tone)", with_sound, 1, " ms", "%.0f", "")
        figure("CPU while waiting 10 s for a key, sound device open", with_sound, 2, " %", "%.2f",
               "< 0.5 %")
        figure("Peak resident memory (VmHWM)", with_sound, 3, " MB", "%.1f", "< 32 MB")
    if without:
        figure("CPU while waiting 10 s for a key, no sound device", without, 2, " %", "%.2f", "< 0.5 %")
        figure("Peak resident memory, no sound device", without, 3, " MB", "%.1f", "< 32 MB")
        figure("Main thread's wakeups while waiting 10 s for a key, no sound device, no controller",
               without, 4, "", "%.0f", "0 with /dev/input")

    print("Machine: %d cores (nproc), %s MHz as reported" % (len(os.sched_getaffinity(0)), context.get("mhz_per_cpu", "?")))
    print(table(["Figure", "Median", "Range", "", "Target"], rows))


if __name__ == "__main__":
    main()
