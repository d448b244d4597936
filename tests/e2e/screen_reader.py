# SPDX-License-Identifier: GPL-3.0-or-later
"""A private Orca for one trainer session, and what it says.

Orca runs on the session's own bus with a home folder of its own (its
settings, speech-dispatcher's configuration, a silent sound device), so that
nothing of the machine's own profile takes part. What it speaks is read from
its debug output, where each utterance is a line "SPEECH OUTPUT: '...'".
Orca writes that output to a terminal here: to a file it writes it in blocks
of some kilobytes, and the last utterances would wait in its buffer.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import tty

from started import Started, log_so_far

START_TIMEOUT_S = 30.0
SPEECH_TIMEOUT_S = 10.0
POLL_INTERVAL_S = 0.1
# How long Orca is given to say all it has to say of one event.
SETTLE_S = 1.5

# "07:20:33.368733 - SPEECH OUTPUT: 'Screen reader on.'{'established': False}"; an
# utterance of several lines goes on in lines indented as far as the first's text.
SPEECH_START = "SPEECH OUTPUT: '"
CONTINUED = " " * 18
SPEECH_END = re.compile(r"'\s?(?:\{.*\}|\[.*\])?\s*$")

ASOUNDRC = "pcm.!default { type null }\nctl.!default { type hw card 0 }\n"
SPEECHD_CONF = ('AudioOutputMethod "alsa"\n'
                'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                'DefaultModule espeak-ng\n')


class ScreenReaderMissing(Exception):
    """Orca or speech-dispatcher is not installed."""


class ScreenReader(Started):
    """Orca on the session bus, started before the trainer, read through its debug output."""

    def __init__(self):
        for program in ("orca", "speech-dispatcher"):
            if not shutil.which(program):
                raise ScreenReaderMissing(f"{program} is not installed (tools/packages.sh install test)")
        self.home = tempfile.mkdtemp(prefix="jw-orca-")
        self.runtime = os.path.join(self.home, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.process = None
        self._mark = 0
        self._log = None
        self._debug = bytearray()
        self._debug_lock = threading.Lock()
        self._terminal = None
        self._screen = None
        self._reader = None

    def environment(self):
        env = dict(os.environ)
        env.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime,
                    "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
                    "GSETTINGS_BACKEND": "memory", "LANG": "C.UTF-8"})
        return env

    def start(self):
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write(ASOUNDRC)
        speechd = os.path.join(self.home, ".config", "speech-dispatcher")
        os.makedirs(speechd)
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        self._log = open(os.path.join(self.home, "orca.log"), "w+")
        # The screen side stays open here too: without one the terminal reads nothing.
        self._terminal, self._screen = os.openpty()
        tty.setraw(self._screen)
        self._reader = threading.Thread(target=self._read_debug, daemon=True)
        self._reader.start()
        self.process = subprocess.Popen(self._alone() + ["orca", f"--debug-file={os.ttyname(self._screen)}"],
                                        env=self.environment(), stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=subprocess.STDOUT, start_new_session=True)
        self.wait_to_say("Screen reader on.", START_TIMEOUT_S)
        return self

    @staticmethod
    def _alone():
        """What runs Orca where it sees no other process.

        Orca will not start while another Orca of the same user runs anywhere
        on the machine (and --replace would kill that one), so it runs in
        process and mount namespaces of its own, as the only Orca there; when
        it ends, the speech-dispatcher it started ends with it.
        """
        if not shutil.which("unshare"):
            return []
        alone = ["unshare", "--pid", "--fork", "--mount", "--mount-proc", "--kill-child"]
        if os.geteuid() != 0:
            alone[1:1] = ["--user", "--map-root-user"]
        return alone

    def stop(self):
        if self.process and self.process.poll() is None:
            # Orca and what runs it, a process group of their own.
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        # Orca's speech-dispatcher stays behind; its command line names the runtime folder's socket.
        for pid in self._speech_dispatchers():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if self._log:
            self._log.close()
        if self._terminal is not None:
            os.close(self._screen)
            os.close(self._terminal)
            self._terminal = None
        shutil.rmtree(self.home, ignore_errors=True)

    def _read_debug(self):
        while True:
            try:
                data = os.read(self._terminal, 65536)
            except OSError:
                return
            if not data:
                return
            with self._debug_lock:
                self._debug += data

    def _speech_dispatchers(self):
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    command = f.read().split(b"\0")
            except OSError:
                continue
            if os.path.basename(command[0]) == b"speech-dispatcher" \
                    and any(self.runtime.encode() in part for part in command):
                found.append(int(entry))
        return found

    def output(self):
        """What Orca wrote to its own output, for failure messages."""
        return log_so_far(self._log)

    # --- what it says -----------------------------------------------------

    def debug_output(self):
        """All Orca has written to its debug output so far."""
        with self._debug_lock:
            return self._debug.decode("utf-8", errors="replace")

    def _spoken_lines(self):
        lines = self.debug_output().replace("\r", "").split("\n")
        # The last line may be half written.
        lines.pop()
        spoken = []
        at = 0
        while at < len(lines):
            start = lines[at].find(SPEECH_START)
            at += 1
            if start < 0:
                continue
            utterance = [lines[at - 1][start + len(SPEECH_START):]]
            while at < len(lines) and lines[at].startswith(CONTINUED):
                utterance.append(lines[at][len(CONTINUED):])
                at += 1
            spoken.append(SPEECH_END.sub("", "\n".join(utterance)))
        return spoken

    def mark(self):
        """From now on: what spoken() returns starts here."""
        self._mark = len(self._spoken_lines())

    def spoken(self):
        """Each utterance since the last mark, as Orca logged it."""
        return self._spoken_lines()[self._mark:]

    def wait_to_say(self, text, timeout=SPEECH_TIMEOUT_S):
        """Waits until an utterance since the last mark holds text; all said since the mark."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise AssertionError(f"Orca ended with exit code {self.process.returncode}:\n" + self.output())
            said = self.spoken()
            if any(text in line for line in said):
                return said
            time.sleep(POLL_INTERVAL_S)
        raise AssertionError(f"Orca did not say {text!r} within {timeout} s; it said {self.spoken()!r}")

    def settle(self):
        """Waits until Orca has said nothing new for a moment; all said since the last mark."""
        said = self.spoken()
        while True:
            time.sleep(SETTLE_S)
            now = self.spoken()
            if now == said:
                return now
            said = now
