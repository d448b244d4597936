# SPDX-License-Identifier: GPL-3.0-or-later
"""Facts of the trainer the drills check against, as the trainer's own tables and rules give them.

The drills keep no copy of them: the test passes in trainer_facts, a program
built from the very tables the trainer's menu and radios are built from and
from its rules for the figures, and this module reads what it prints.
load() reads the tables once at the start of a run.
"""

import collections
import subprocess

TimeLimit = collections.namedtuple("TimeLimit", "menu_text seconds caption")
WordSet = collections.namedtuple("WordSet", "item_bytes word_file radio_caption pinyin_hint")

_program = None
# The time limits in menu order, the one a session starts with and the
# preset-time caption until one is chosen, and the word sets in radio order.
TIME_LIMITS = ()
STARTING_LIMIT = None
STARTING_LIMIT_CAPTION = ""
WORD_SETS = ()


def _run(*arguments):
    return subprocess.run([_program, *arguments], capture_output=True, text=True, encoding="utf-8",
                          check=True).stdout


def _rows(arguments):
    rows = [line.split("\t") for line in _run(*arguments).splitlines()]
    if not rows:
        raise ValueError(f"{_program} {' '.join(arguments)} printed nothing")
    return rows


def load(program):
    """Reads the tables from the facts program."""
    global _program, TIME_LIMITS, STARTING_LIMIT, STARTING_LIMIT_CAPTION, WORD_SETS
    _program = program
    TIME_LIMITS = tuple(TimeLimit(text, int(seconds), caption) for text, seconds, caption in _rows(["time-limits"]))
    [(row, STARTING_LIMIT_CAPTION)] = _rows(["starting-limit"])
    STARTING_LIMIT = TIME_LIMITS[int(row)]
    WORD_SETS = tuple(WordSet(int(item_bytes), word_file, caption, hint == "1")
                      for item_bytes, word_file, caption, hint in _rows(["word-sets"]))


def radio_captions():
    return tuple(word_set.radio_caption for word_set in WORD_SETS)


def characters(word_set):
    """How many Chinese characters an item of the set has."""
    return word_set.item_bytes // 2


def figures(correct, wrong, minutes, seconds):
    """The accuracy and speed captions the session clock shows for these counts after that time."""
    accuracy, speed = _run("figures", str(correct), str(wrong), str(minutes), str(seconds)).rstrip("\n").split("\t")
    return accuracy, speed
