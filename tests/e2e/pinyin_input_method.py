# SPDX-License-Identifier: GPL-3.0-or-later
"""A private ibus daemon with the libpinyin engine, and a panel that reads its candidates.

The trainer gets its Chinese from whatever input method the desktop offers;
this is the one Debian ships for pinyin with ibus. The daemon runs with no
panel of its own, so that this class can take the panel's place on the ibus
bus and see the candidate list a learner would see, to pick the item from it.
"""

import os
import shutil
import subprocess
import threading
import time

from private_input_method import POLL_INTERVAL_S, InputMethodMissing, PrivateInputMethod

START_TIMEOUT_S = 15.0
ENGINE = "libpinyin"


class PinyinInputMethod(PrivateInputMethod):
    """Runs ibus-daemon with libpinyin for one trainer session and chooses candidates."""

    name = "libpinyin"

    def __init__(self):
        super().__init__("jw-e2e-ibus-")
        self.address = None
        self.bus = None
        self.panel = None
        self.page_size = 0
        self.auxiliary = ""
        self._panel_problem = "no answer"

    @staticmethod
    def missing_reason():
        """Why ibus with libpinyin cannot run here, or None when it can."""
        for program in ("ibus-daemon", "ibus"):
            if shutil.which(program) is None:
                return f"{program} is not installed (Debian packages ibus and ibus-libpinyin)"
        try:
            import gi
            gi.require_version("IBus", "1.0")
            from gi.repository import IBus  # noqa: F401
        except (ImportError, ValueError) as error:
            return f"the ibus typelib for Python is missing (gir1.2-ibus-1.0): {error}"
        return None

    def _environment(self):
        env = dict(os.environ)
        env.update({"HOME": self.home,
                    "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "XDG_CACHE_HOME": os.path.join(self.home, ".cache")})
        if self.address:
            env["IBUS_ADDRESS"] = self.address
        return env

    def program_environment(self):
        """What the trainer needs in its environment to type through this daemon.

        Qt's ibus plugin finds the daemon by the address file under the home
        folder, so the trainer shares the daemon's home.
        """
        return {"QT_IM_MODULE": "ibus", "XMODIFIERS": "@im=ibus", "IBUS_ADDRESS": self.address,
                "HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                "XDG_CACHE_HOME": os.path.join(self.home, ".cache")}

    def start(self):
        self._open_log("ibus.log")
        self.daemon = subprocess.Popen(["ibus-daemon", "--xim", "--panel", "disable", "--emoji-extension",
                                        "disable"], env=self._environment(),
                                       stdout=self._log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + START_TIMEOUT_S
        while self.address is None:
            if self.daemon.poll() is not None:
                raise AssertionError(f"ibus-daemon ended at once: {self.log()}")
            result = subprocess.run(["ibus", "address"], env=self._environment(),
                                    capture_output=True, text=True)
            if result.returncode == 0 and result.stdout.startswith("unix:"):
                self.address = result.stdout.strip()
            elif time.monotonic() > deadline:
                raise AssertionError(f"ibus-daemon gave no address within {START_TIMEOUT_S} s: {self.log()}")
            else:
                time.sleep(POLL_INTERVAL_S * 2)
        self._become_panel()
        if ENGINE not in self._engine_names():
            raise InputMethodMissing(f"ibus has no {ENGINE} engine (Debian package ibus-libpinyin)")
        return self

    def _become_panel(self):
        """Takes the panel's name on the ibus bus, answered from a thread of its own.

        The daemon waits for its panel's replies while the trainer waits for the
        daemon; a panel that answered only between the drill's steps would
        hold both up.
        """
        os.environ["IBUS_ADDRESS"] = self.address
        ready = threading.Event()
        self._thread = threading.Thread(target=self._run_panel, args=(ready,), daemon=True)
        self._thread.start()
        if not ready.wait(START_TIMEOUT_S) or self.bus is None:
            raise AssertionError(f"cannot connect to ibus at {self.address}: {self._panel_problem}")

    def _run_panel(self, ready):
        import gi
        gi.require_version("IBus", "1.0")
        from gi.repository import GLib, IBus
        context = GLib.MainContext()
        context.push_thread_default()
        bus = IBus.Bus()
        if not bus.is_connected():
            self._panel_problem = "not connected"
            ready.set()
            return
        self.panel = IBus.PanelService.new(bus.get_connection())
        bus.request_name(IBus.SERVICE_PANEL, 0)
        self.panel.connect("update-lookup-table", self._on_lookup_table)
        self.panel.connect("update-auxiliary-text", self._on_auxiliary_text)
        # A composition that ends (committed or taken back) hides both.
        self.panel.connect("hide-lookup-table", self._on_hide_lookup_table)
        self.panel.connect("hide-auxiliary-text", self._on_hide_auxiliary_text)
        self._loop = GLib.MainLoop(context)
        self.bus = bus
        ready.set()
        self._loop.run()

    def _on_lookup_table(self, _panel, table, visible):
        if not visible:
            return
        candidates = [table.get_candidate(i).get_text() for i in range(table.get_number_of_candidates())]
        with self._lock:
            self.updates += 1
            self.table = candidates
            self.page_size = table.get_page_size()

    def _on_auxiliary_text(self, _panel, text, visible):
        with self._lock:
            self.updates += 1
            self.auxiliary = text.get_text() if visible else ""

    def _on_hide_lookup_table(self, _panel):
        with self._lock:
            self.updates += 1
            self.table = []

    def _on_hide_auxiliary_text(self, _panel):
        with self._lock:
            self.updates += 1
            self.auxiliary = ""

    def _engine_names(self):
        return [engine.get_name() for engine in self.bus.list_engines()]

    def switch_on(self):
        """Makes libpinyin the engine of the focused input box."""
        deadline = time.monotonic() + START_TIMEOUT_S
        while True:
            self.bus.set_global_engine(ENGINE)
            engine = self.bus.get_global_engine()
            if engine is not None and engine.get_name() == ENGINE:
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"ibus would not switch to {ENGINE}: {self.log()}")
            time.sleep(POLL_INTERVAL_S * 2)

    def composition(self):
        """The letters typed into the composition so far, as the engine shows them."""
        with self._lock:
            return self.auxiliary.replace("|", "").replace("'", "").replace(" ", "")

    def _composition_shown(self):
        return f"auxiliary text {self.auxiliary!r}"

    def _page_size(self):
        return self.page_size

