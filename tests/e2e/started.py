# SPDX-License-Identifier: GPL-3.0-or-later
"""What the drills' helpers that start a program of their own share."""


class Started:
    """A helper started and stopped by `with`: start() returns it, stop() runs also when start() fails."""

    def __enter__(self):
        try:
            return self.start()
        except BaseException:
            self.stop()
            raise

    def __exit__(self, *exception):
        self.stop()
        return False


def log_so_far(log):
    """What an open log file holds so far, for failure messages; "" before there is one."""
    if not log:
        return ""
    log.flush()
    with open(log.name) as f:
        return f.read()
