# SPDX-License-Identifier: GPL-3.0-or-later
"""A private fcitx5 with its pinyin engine, a panel that reads its candidates, and a view of its composition.

fcitx5 is the other input method Linux learners type Chinese with. It runs
here with a profile of its own (keyboard and pinyin, pinyin on by default)
and takes this class as its panel: fcitx5's kimpanel interface hands the
panel the candidate list a learner would see. The composition itself goes
straight to the trainer's input box (the preedit in the box, as on a
desktop); this class watches it on the session bus as a monitor, so that a
drill knows when the engine holds exactly the letters typed.
"""

import os
import subprocess
import threading
import time

from private_input_method import POLL_INTERVAL_S, InputMethodMissing, PrivateInputMethod

START_TIMEOUT_S = 20.0
ENGINE = "pinyin"
PACKAGES = ("fcitx5", "fcitx5-chinese-addons", "fcitx5-frontend-qt6")

FCITX_NAME = "org.fcitx.Fcitx5"
CONTROLLER_PATH = "/controller"
CONTROLLER = "org.fcitx.Fcitx.Controller1"
INPUT_CONTEXT = "org.fcitx.Fcitx.InputContext1"
PANEL_NAME = "org.kde.impanel"
PANEL_PATH = "/org/kde/impanel"
PANEL_SIGNALS = "org.kde.kimpanel.inputmethod"
PANEL_INTERFACE_XML = """
<node>
  <interface name="org.kde.impanel2">
    <method name="SetSpotRect"><arg type="i"/><arg type="i"/><arg type="i"/><arg type="i"/></method>
    <method name="SetRelativeSpotRect"><arg type="i"/><arg type="i"/><arg type="i"/><arg type="i"/></method>
    <method name="SetRelativeSpotRectV2">
      <arg type="i"/><arg type="i"/><arg type="i"/><arg type="i"/><arg type="d"/>
    </method>
    <method name="SetLookupTable">
      <arg name="labels" type="as"/><arg name="candidates" type="as"/><arg name="attributes" type="as"/>
      <arg name="hasPrevious" type="b"/><arg name="hasNext" type="b"/><arg name="cursor" type="i"/>
      <arg name="layout" type="i"/>
    </method>
  </interface>
</node>
"""

PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""
CONFIG = """[Behavior]
ActiveByDefault=True
"""


class Fcitx5InputMethod(PrivateInputMethod):
    """Runs fcitx5 with pinyin for one trainer session and chooses candidates."""

    name = "fcitx5"

    def __init__(self):
        super().__init__("jw-e2e-fcitx5-")
        self.table_shown = False
        self.preedit = ""
        self.commits = []
        self._bus = None
        self._monitor = None
        self._problem = "no answer"

    @staticmethod
    def missing_reason():
        """Why fcitx5 with pinyin cannot run here, or None when it can."""
        for package in PACKAGES:
            status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                                    capture_output=True, text=True).stdout
            if not status.endswith("install ok installed"):
                return f"the Debian package {package} is not installed"
        try:
            import gi
            from gi.repository import Gio  # noqa: F401
        except ImportError as error:
            return f"gi for Python is missing (python3-gi): {error}"
        return None

    def _environment(self):
        env = dict(os.environ)
        env.update({"HOME": self.home,
                    "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
                    "XDG_CACHE_HOME": os.path.join(self.home, ".cache")})
        return env

    @staticmethod
    def program_environment():
        """What the trainer needs in its environment to type through fcitx5 on the session bus."""
        return {"QT_IM_MODULE": "fcitx", "XMODIFIERS": "@im=fcitx"}

    def start(self):
        config = os.path.join(self.home, ".config", "fcitx5")
        os.makedirs(config)
        with open(os.path.join(config, "profile"), "w") as f:
            f.write(PROFILE)
        with open(os.path.join(config, "config"), "w") as f:
            f.write(CONFIG)
        # The panel first, so that fcitx5 shows its candidates through it from the start.
        self._start_panel()
        self._open_log("fcitx5.log")
        self.daemon = subprocess.Popen(["fcitx5", "--ui", "kimpanel", "--verbose=*=3"],
                                       env=self._environment(), stdout=self._log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + START_TIMEOUT_S
        while not self._fcitx_runs():
            if self.daemon.poll() is not None:
                raise AssertionError(f"fcitx5 ended at once: {self.log()}")
            if time.monotonic() > deadline:
                raise AssertionError(f"fcitx5 took no name on the session bus within {START_TIMEOUT_S} s: "
                                     f"{self.log()}")
            time.sleep(POLL_INTERVAL_S * 2)
        if ENGINE not in self._input_methods():
            raise InputMethodMissing(f"fcitx5 has no {ENGINE} engine (Debian package fcitx5-chinese-addons)")
        return self

    # --- the bus --------------------------------------------------------

    def _start_panel(self):
        """The panel and the monitor, answered from a thread of their own.

        fcitx5 waits for its panel's replies while the trainer waits for
        fcitx5; a panel that answered only between the drill's steps would
        hold both up.
        """
        ready = threading.Event()
        self._thread = threading.Thread(target=self._run_panel, args=(ready,), daemon=True)
        self._thread.start()
        if not ready.wait(START_TIMEOUT_S) or self._bus is None:
            raise AssertionError(f"cannot become fcitx5's panel on the session bus: {self._problem}")

    def _run_panel(self, ready):
        from gi.repository import Gio, GLib
        context = GLib.MainContext()
        context.push_thread_default()
        try:
            bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
            node = Gio.DBusNodeInfo.new_for_xml(PANEL_INTERFACE_XML)
            bus.register_object(PANEL_PATH, node.interfaces[0], self._on_panel_call, None, None)
            bus.signal_subscribe(None, PANEL_SIGNALS, "ShowLookupTable", None, None,
                                 Gio.DBusSignalFlags.NONE, self._on_show_lookup_table)
            self._monitor = self._become_monitor()
        except GLib.Error as error:
            self._problem = error.message
            ready.set()
            return

        def owned(*_):
            self._bus = bus
            ready.set()

        def refused(*_):
            self._problem = f"{PANEL_NAME} is taken"
            ready.set()

        Gio.bus_own_name_on_connection(bus, PANEL_NAME, Gio.BusNameOwnerFlags.NONE, owned, refused)
        self._loop = GLib.MainLoop(context)
        self._loop.run()

    def _become_monitor(self):
        """A second connection that sees the composition fcitx5 sends the trainer."""
        from gi.repository import Gio, GLib
        address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
        monitor = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        monitor.add_filter(self._on_monitored)
        rules = [f"type='signal',interface='{INPUT_CONTEXT}',member='UpdateFormattedPreedit'",
                 f"type='signal',interface='{INPUT_CONTEXT}',member='CommitString'"]
        monitor.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
                          "BecomeMonitor", GLib.Variant("(asu)", (rules, 0)), None, Gio.DBusCallFlags.NONE,
                          -1, None)
        return monitor

    def _on_monitored(self, _connection, message, incoming):
        from gi.repository import Gio
        if not incoming or message.get_message_type() != Gio.DBusMessageType.SIGNAL:
            # The bus's answer to BecomeMonitor among them.
            return message
        member = message.get_member()
        body = message.get_body()
        with self._lock:
            if member == "UpdateFormattedPreedit":
                self.updates += 1
                self.preedit = "".join(text for text, _format in body.unpack()[0])
            elif member == "CommitString":
                self.updates += 1
                self.commits.append(body.unpack()[0])
        # The signals seen as a monitor are meant for the trainer: nothing here handles them.
        return None

    def _on_panel_call(self, _connection, _sender, _path, _interface, method, parameters, invocation):
        if method == "SetLookupTable":
            _labels, candidates, _attributes, _previous, _next, _cursor, _layout = parameters.unpack()
            with self._lock:
                self.updates += 1
                self.table = list(candidates)
        invocation.return_value(None)

    def _on_show_lookup_table(self, _connection, _sender, _path, _interface, _signal, parameters):
        with self._lock:
            self.updates += 1
            self.table_shown = parameters.unpack()[0]
            if not self.table_shown:
                self.table = []

    def _call(self, method, arguments=None):
        from gi.repository import Gio
        return self._bus.call_sync(FCITX_NAME, CONTROLLER_PATH, CONTROLLER, method, arguments, None,
                                   Gio.DBusCallFlags.NO_AUTO_START, 2000, None).unpack()

    def _fcitx_runs(self):
        from gi.repository import GLib
        try:
            return self._bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       "NameHasOwner", GLib.Variant("(s)", (FCITX_NAME,)), None, 0, 2000,
                                       None).unpack()[0]
        except GLib.Error:
            return False

    def _input_methods(self):
        return [entry[0] for entry in self._call("AvailableInputMethods")[0]]

    # --- what the drills use ---------------------------------------------

    def switch_on(self):
        """Makes pinyin the input method of the focused input box."""
        deadline = time.monotonic() + START_TIMEOUT_S
        while True:
            self._call("Activate")
            if self._call("CurrentInputMethod")[0] == ENGINE:
                return
            if time.monotonic() > deadline:
                raise AssertionError(f"fcitx5 would not switch to {ENGINE}: {self.log()}")
            time.sleep(POLL_INTERVAL_S * 2)

    def composition(self):
        """The letters in the composition so far, as the input box is shown them."""
        with self._lock:
            return self.preedit.replace("'", "").replace(" ", "")

    def _composition_shown(self):
        return f"composition {self.preedit!r}"

