#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the benchmark table of tools/bench.sh as Markdown, every start-up
figure as a ratio against the bare window measured in the same run, and the
trainer's against each of the three yardsticks: the bare window, the same
with the template's two faces, and the same drawing every caption of the
trainer's first frame.

    bench/summary.py RESULTS_DIR

RESULTS_DIR holds window_bench.txt (bench/window-bench.sh), trainer_bench.txt
(trainer_bench with --benchmark_repetitions) and answer_memory.txt, and for
an earlier revision measured in the same run trainer_bench_before.txt and
answer_memory_before.txt."""

import re
import sys
from pathlib import Path

KIB_PER_MIB = 1024.0


def window_figures(path):
    """{program: {figure: median}} from the lines "<program> <figure> <median> <min> <max>"."""
    figures = {}
    for line in path.read_text().splitlines():
        parts = line.split()
        if len(parts) == 5:
            figures.setdefault(parts[0], {})[parts[1]] = float(parts[2])
    return figures


def answer_medians(path):
    """{benchmark name: median CPU time in µs} from Google Benchmark's console output."""
    medians = {}
    for line in path.read_text().splitlines():
        match = re.match(r"^(\S+)_median\s+\S+ us\s+(\S+) us", line)
        if match:
            medians[match.group(1)] = float(match.group(2))
    return medians


def memory_over_answers(path):
    """{answers: VmRSS KiB} and the highest VmRSS seen, from answer_memory's output."""
    rows, peak = {}, None
    for line in path.read_text().splitlines():
        match = re.match(r"^answers\s+(\d+)\s+VmRSS\s+(\d+) KiB", line)
        if match:
            rows[int(match.group(1))] = int(match.group(2))
        match = re.match(r"^highest VmRSS (\d+) KiB", line)
        if match:
            peak = int(match.group(1))
    return rows, peak


def main():
    results = Path(sys.argv[1])
    window = window_figures(results / "window_bench.txt")
    bare, faces, captions, before, trainer = (window.get(name, {})
                                              for name in ("bare", "faces", "captions", "before", "trainer"))
    programs = (bare, faces, captions, before, trainer)
    yardsticks = (bare, faces, captions)

    def ratio(program, figure):
        if figure not in program or not bare.get(figure):
            return "–"
        return f"{program[figure] / bare[figure]:.2f}× ({program[figure]:.1f} ms)"

    def against(figure):
        if figure not in trainer or not all(y.get(figure) for y in yardsticks):
            return "–"
        return " · ".join(f"{trainer[figure] / y[figure]:.2f}×" for y in yardsticks)

    def resident(program):
        if "rss_kib" not in program:
            return "–"
        total = program["rss_kib"] / KIB_PER_MIB
        over = (program["rss_kib"] - bare.get("rss_kib", 0)) / KIB_PER_MIB
        return f"{total:.1f} MiB (+{over:.1f})"

    def resident_against():
        if "rss_kib" not in trainer or not all("rss_kib" in y for y in yardsticks):
            return "–"
        return " · ".join(f"{(trainer['rss_kib'] - y['rss_kib']) / KIB_PER_MIB:+.1f} MiB" for y in yardsticks)

    def idle(program, state=""):
        if f"idle_{state}cpu_ms" not in program:
            return "–"
        return f"{program[f'idle_{state}cpu_ms'] * 60 / program[f'idle_{state}s'] / 1000:.3f} s"

    def wake_ups(program, state=""):
        if f"idle_{state}wakeups" not in program:
            return "–"
        return f"{program[f'idle_{state}wakeups'] / program[f'idle_{state}s']:.2f}"

    rows = [
        ("exec → first paint", *(ratio(p, "paint_ms") for p in programs), against("paint_ms"),
         "≤ 1.05× the captions"),
        ("exec → window at its final size", *(ratio(p, "final_ms") for p in programs), against("final_ms"),
         "≤ 1.05× the captions"),
        ("CPU time to first paint", *(ratio(p, "cpu_paint_ms") for p in programs), against("cpu_paint_ms"),
         "≤ 1.05× the captions"),
        ("RSS 1 s after the map", *(resident(p) for p in programs), resident_against(),
         "≤ the captions + 0.5 MiB"),
        ("idle CPU per 60 s, all timers running", *(idle(p) for p in programs), "", "≤ 0.12 s"),
        ("the same after a wrong answer (its picture playing)", *(idle(p, "wrong_") for p in programs), "", ""),
        ("wake-ups a second, untouched",
         *(wake_ups(p, "untouched_") for p in programs), "", "the caret's blink only"),
        ("wake-ups a second, the clock running", *(wake_ups(p) for p in programs), "",
         "≤ 1, and the caret's blink"),
        ("wake-ups a second after a wrong answer", *(wake_ups(p, "wrong_") for p in programs), "",
         "the clock's and the picture's frames"),
    ]

    def answer(suffix):
        medians = answer_medians(results / f"trainer_bench{suffix}.txt") if (
            results / f"trainer_bench{suffix}.txt").exists() else {}
        small = "oneAnswer/store:10240/shown:{}"
        if small.format(0) not in medians:
            return "–"
        return f"{medians[small.format(0)]:.1f} µs; {medians.get(small.format(1), float('nan')):.1f} µs with the repaint"

    rows.append(("one answer: judge → award → next item, in process", "", "", "", answer("_before"), answer(""),
                 "", "≤ 50 µs; ≤ 250 µs with the repaint"))

    def memory(suffix):
        path = results / f"answer_memory{suffix}.txt"
        if not path.exists():
            return "–"
        rows, peak = memory_over_answers(path)
        marks = "; ".join(f"{n:,}: {kib / KIB_PER_MIB:.1f}" for n, kib in sorted(rows.items()))
        if peak is not None:
            marks += f"; highest {peak / KIB_PER_MIB:.1f}"
        return marks

    rows.append(("RSS over 100,000 answers, MiB after so many", "", "", "", memory("_before"), memory(""), "",
                 "flat after the first 1,000"))

    print("| figure | bare Qt window | bare window + the two CJK faces | the same + every caption of the first frame"
          " | trainer before | trainer | trainer against bare · faces · captions | goal |")
    print("|---|---|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
