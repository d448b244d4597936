# SPDX-License-Identifier: GPL-3.0-or-later
"""The time limits of the trainer's menu "选择时间", as the trainer's own table lists them.

The drills keep no copy of that table: the test passes in time_limit_table,
a program built from the very table the trainer's menu is built from, and
this module reads what it prints.
"""

import collections
import subprocess

TimeLimit = collections.namedtuple("TimeLimit", "menu_text seconds caption")


def read_table(program):
    """The limits in menu order, from the table program's output (menu text, seconds, caption)."""
    printed = subprocess.run([program], capture_output=True, text=True, encoding="utf-8", check=True).stdout
    limits = []
    for line in printed.splitlines():
        menu_text, seconds, caption = line.split("\t")
        limits.append(TimeLimit(menu_text, int(seconds), caption))
    if not limits:
        raise ValueError(f"{program} printed no time limits")
    return tuple(limits)
