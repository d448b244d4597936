#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file includes from a folder above its own layer.

The program's folders are layers, bottom first; a folder may include only
itself and the folders below it. The help viewer is a program of its own and
includes nothing of the trainer's. The README states the same order, and
this check holds it to that.
"""
import pathlib
import re
import sys

LAYERS = ["platform", "window", "aids", "drill", "app"]
STANDALONE = ["helpviewer"]
README_LINE = "Layers, bottom to top: " + " ← ".join(LAYERS)

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def allowed_folders(folder):
    if folder in STANDALONE:
        return {folder}
    return set(LAYERS[: LAYERS.index(folder) + 1])


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    faults = []
    for folder in LAYERS + STANDALONE:
        allowed = allowed_folders(folder)
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                where = f"{path.relative_to(top)}:{number}"
                if "/" not in included:
                    faults.append(f'{where}: "{included}" names no folder')
                elif included.split("/")[0] not in allowed:
                    faults.append(f'{where}: "{included}" is above the {folder} layer')
    readme = (top / "README.md").read_text(encoding="utf-8")
    if README_LINE not in readme:
        faults.append(f'README.md does not state the layers as "{README_LINE}"')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
