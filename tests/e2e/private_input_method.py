# SPDX-License-Identifier: GPL-3.0-or-later
"""What the drills' private input methods (ibus, fcitx5) share.

Each runs its daemon in a home folder of its own for one trainer session,
takes the panel's place to see the candidate list a learner would see, and
picks the item from it. Only how the daemon starts, how the panel is reached
and how the composition is read differ.
"""

import os
import shutil
import subprocess
import tempfile
import threading
import time

from started import log_so_far

CANDIDATE_TIMEOUT_S = 10.0
POLL_INTERVAL_S = 0.05
QUIET_S = 0.3


class InputMethodMissing(Exception):
    """The input method or its pinyin engine is not installed; the reason says which."""


class PrivateInputMethod:
    """A daemon of one input method for one trainer session; subclasses start it."""

    # The input method's name in the drills' messages.
    name = ""

    def __init__(self, home_prefix):
        self.home = tempfile.mkdtemp(prefix=home_prefix)
        self.daemon = None
        self.table = []
        self.updates = 0
        self._log = None
        self._lock = threading.RLock()
        self._loop = None
        self._thread = None

    def _open_log(self, file_name):
        self._log = open(os.path.join(self.home, file_name), "w+")
        return self._log

    def stop(self):
        if self._loop:
            self._loop.quit()
        if self.daemon and self.daemon.poll() is None:
            self.daemon.terminate()
            try:
                self.daemon.wait(5)
            except subprocess.TimeoutExpired:
                self.daemon.kill()
                self.daemon.wait()
        if self._log:
            self._log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def log(self):
        return log_so_far(self._log)

    def quiet(self):
        """Waits until the input method has sent the panel nothing for a moment."""
        while True:
            updates = self.updates
            time.sleep(QUIET_S)
            if self.updates == updates:
                return

    def composition(self):
        """The letters typed into the composition so far."""
        raise NotImplementedError

    def _composition_shown(self):
        """The composition as the input method shows it, for a failure's message."""
        raise NotImplementedError

    def candidates_for(self, pinyin):
        """The candidate list shown once the typed letters are all in the composition."""
        deadline = time.monotonic() + CANDIDATE_TIMEOUT_S
        while True:
            if self.composition() == pinyin and self.table:
                # The list for the last letter may come after the letter
                # itself: take it once nothing more comes.
                self.quiet()
                with self._lock:
                    if self.composition() == pinyin and self.table:
                        return list(self.table)
                continue
            if time.monotonic() > deadline:
                raise AssertionError(f"{self.name} showed no candidates for {pinyin!r} "
                                     f"({self._composition_shown()})")
            time.sleep(POLL_INTERVAL_S)

    def _page_size(self):
        with self._lock:
            return len(self.table)

    def page_keys_for(self, index):
        """The keys that commit the candidate at index: page down to its page, then its number."""
        page, place = divmod(index, self._page_size())
        return ["Page_Down"] * page + [str(place + 1)]
