#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the word-file table of tools/bench.sh as Markdown: what a large
single-character file costs the trainer, every figure against the shipped
file measured in the same run.

    bench/word_file_summary.py WORD_FILES_TXT

WORD_FILES_TXT is what bench/word-file-bench.sh printed."""

import statistics
import sys
from pathlib import Path

KIB_PER_MIB = 1024.0
FILES = (
    ("shipped", "the shipped file (7.5 KB)"),
    ("gbk-64K", "GBK, 64 KB"),
    ("gbk-10M", "GBK, 10 MB"),
    ("gbk-60M", "GBK, 60 MB"),
    ("utf8-64K", "a learner's UTF-8, 64 KB"),
    ("utf8-10M", "a learner's UTF-8, 10 MB"),
    ("utf8-60M", "a learner's UTF-8, 60 MB"),
)


def medians(path):
    """{(config, kind): {figure: median}} from the lines "<config> <kind> name=value ..."."""
    values = {}
    for line in path.read_text().splitlines():
        parts = line.split()
        if len(parts) < 3 or parts[1] not in ("start", "switch"):
            continue
        figures = values.setdefault((parts[0], parts[1]), {})
        for pair in parts[2:]:
            name, _, value = pair.partition("=")
            figures.setdefault(name, []).append(float(value))
    return {key: {name: statistics.median(v) for name, v in figures.items()} for key, figures in values.items()}


def main():
    figures = medians(Path(sys.argv[1]))
    shipped_start = figures.get(("trainer-shipped", "start"), {})
    shipped_switch = figures.get(("trainer-shipped", "switch"), {})

    def ratio(row, base, name):
        if name not in row or not base.get(name):
            return "–"
        digits = 1 if row[name] >= 10 else 3
        return f"{row[name] / base[name]:.2f}× ({row[name]:.{digits}f} ms)"

    def memory(row, base, name):
        if name not in row or name not in base:
            return "–"
        return f"{row[name] / KIB_PER_MIB:.1f} MiB ({(row[name] - base[name]) / KIB_PER_MIB:+.1f})"

    print("| word file (single characters) | exec → first paint | CPU to first paint | RSS 1 s after the map "
          "| reload of the single characters, in process | anonymous RSS after 15 reloads, in process | goal |")
    print("|---|---|---|---|---|---|---|")
    for tree, label in (("trainer", ""), ("before", "before: ")):
        for config, name in FILES:
            start = figures.get((f"{tree}-{config}", "start"))
            if start is None:
                continue
            switch = figures.get((f"{tree}-{config}", "switch"), {})
            goal = "first paint ≤ 1.05×, ≤ +1 MiB" if config.endswith("60M") and tree == "trainer" else ""
            print(f"| {label}{name} | {ratio(start, shipped_start, 'paint_ms')} "
                  f"| {ratio(start, shipped_start, 'cpu_paint_ms')} | {memory(start, shipped_start, 'rss_kib')} "
                  f"| {ratio(switch, shipped_switch, 'switch_ms')} | {memory(switch, shipped_switch, 'anon_kib')} | {goal} |")


if __name__ == "__main__":
    main()
