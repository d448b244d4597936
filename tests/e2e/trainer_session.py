# SPDX-License-Identifier: GPL-3.0-or-later
"""One run of the built trainer, watched through AT-SPI and driven with xdotool.

The learner's view of the drill is read back through the accessibility bus,
as a screen reader reads it: a label, the judgement picture and the link are
named by what they show and tell what they are (当前字词, 正确数, ...) in their
accessible description; the other units carry their caption (换 一 个, 两个字)
or what they are (输入框) as their name; the input box has its text.
Keys and mouse clicks go in through the X server with xdotool, as a real
keyboard and mouse would deliver them.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from started import Started, log_so_far  # noqa: E402
import trainer_facts  # noqa: E402

WINDOW_TITLE = "键舞飞花"
START_TIMEOUT_S = 20.0
STEP_TIMEOUT_S = 10.0
EXIT_TIMEOUT_S = 10.0
POLL_INTERVAL_S = 0.05
TYPE_DELAY_MS = 40

# Units the scenarios read or press besides the mode radios; start-up waits
# until all are exposed.
UNIT_NAMES = (
    "当前字词", "输入框", "正确数", "错误数", "正确率", "正确速度", "计时",
    "奖励情况", "奖励标记", "小红花", "判断图片", "预设时间", "小写拼音", "大写拼音",
    "重 开 始", "换 一 个", "拼音提示", "发    音",
)
# Menus and menu items every run waits for; a run can name more (the time limits).
MENU_NAMES = ("文件", "退出", "选择时间", "帮助", "关于", "查看帮助")

# The learner's own word lists, under HOME, which is the session's folder.
OWN_WORDS_FOLDER = os.path.join(".local", "share", "jianwufeihua", "内容")
# What stands in the learner's folder under a word file's name instead of a file.
OWN_FIFO = object()
OWN_FOLDER = object()

CLOCK_PATTERN = re.compile(r"^(\d+) 分 (\d+) 秒$")


class StepFailed(AssertionError):
    """A step of a scenario did not reach the state it waited for."""


class TrainerSession(Started):
    """Starts the trainer from a fresh working folder, reads its units and types into it."""

    def __init__(self, program, environment=None, menu_items=(), arguments=(), own_words=None):
        """own_words: word files of the learner's own, by file name: a text to save in UTF-8, the bytes to
        save, or OWN_FIFO or OWN_FOLDER for a FIFO or a folder of that name."""
        self.program = os.path.abspath(program)
        self.menu_names = MENU_NAMES + tuple(menu_items)
        self.arguments = list(arguments)
        self.folder = tempfile.mkdtemp(prefix="jw-e2e-")
        self.own_words = own_words or {}
        self.environment = self._program_environment(environment or {})
        self.process = None
        self.units = {}
        self.menu = {}
        self.window_id = None
        self._stderr = None
        self._keys = {}
        self._spare_keycodes = []

    # --- lifetime -------------------------------------------------------

    def _program_environment(self, extra):
        env = dict(os.environ)
        # The learner's own input method, settings and word lists stay out of
        # the run unless a scenario brings its own.
        for name in ("QT_IM_MODULE", "XMODIFIERS", "GTK_IM_MODULE", "QT_SCALE_FACTOR", "XDG_DATA_HOME"):
            env.pop(name, None)
        env.update({
            "HOME": self.folder,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        env.update(extra)
        return env

    def start(self):
        """Starts the program as a learner would, from another folder, and waits for its window."""
        # Asking for the desktop brings the accessibility bus up before the program looks for it.
        Atspi.get_desktop(0)
        if self.own_words:
            own = os.path.join(self.folder, OWN_WORDS_FOLDER)
            os.makedirs(own)
            for name, words in self.own_words.items():
                path = os.path.join(own, name)
                if words is OWN_FIFO:
                    os.mkfifo(path)
                elif words is OWN_FOLDER:
                    os.mkdir(path)
                else:
                    with open(path, "wb") as f:
                        f.write(words if isinstance(words, bytes) else words.encode("utf-8"))
        self._stderr = open(os.path.join(self.folder, "stderr.txt"), "w+")
        self.process = subprocess.Popen([self.program, *self.arguments], cwd=self.folder, env=self.environment,
                                        stdout=subprocess.DEVNULL, stderr=self._stderr)
        self._wait_for_units()
        self.wait_for("the input box to have the keyboard focus", lambda: self.is_focused("输入框"))
        self.wait_for("the first item to be shown", lambda: self.caption("当前字词").strip() != "")
        self.window_id = self._window_id()
        return self

    def stop(self):
        """Ends the program if it still runs and removes its working folder."""
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self._stderr:
            self._stderr.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def program_output(self):
        """What the program wrote to stderr so far, for failure messages."""
        return log_so_far(self._stderr)

    def wait_for_exit(self):
        """The exit code once the program has ended; fails if it does not end in time."""
        try:
            return self.process.wait(EXIT_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"the program did not end within {EXIT_TIMEOUT_S} s")

    def _application(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except GLib.Error:
                continue
        return None

    def _collect(self, node, found):
        name = node.get_name()
        role = node.get_role()
        if role in (Atspi.Role.MENU_ITEM, Atspi.Role.MENU):
            self.menu.setdefault(name, node)
        elif node.get_description() or name:
            found.setdefault(node.get_description() or name, node)
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                self._collect(child, found)

    def _wait_for_units(self):
        deadline = time.monotonic() + START_TIMEOUT_S
        unit_names = UNIT_NAMES + trainer_facts.radio_captions()
        missing = unit_names
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise StepFailed(f"the program ended at start-up with exit code {self.process.returncode}:\n"
                                 + self.program_output())
            app = self._application()
            if app is not None:
                # Every read goes to the program: a cached caption could be an old one.
                app.set_cache_mask(Atspi.Cache.NONE)
                found = {}
                self.menu = {}
                try:
                    self._collect(app, found)
                except GLib.Error:
                    found = {}
                missing = [n for n in unit_names if n not in found]
                missing += [n for n in self.menu_names if n not in self.menu]
                if not missing:
                    self.units = found
                    return
            time.sleep(POLL_INTERVAL_S * 4)
        raise StepFailed(f"the window did not expose {missing} through AT-SPI within {START_TIMEOUT_S} s:\n"
                         + self.program_output())

    def _window_id(self):
        """The program's framed top-level window (Qt also keeps an unmapped leader window of that title)."""
        ids = []

        def found():
            nonlocal ids
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                     "--name", f"^{WINDOW_TITLE}$"], capture_output=True, text=True)
            ids = result.stdout.split()
            return len(ids) == 1

        self.wait_for(f"one visible X window titled {WINDOW_TITLE}", found, shows=lambda: ids)
        return ids[0]

    def window_titles(self):
        """The _NET_WM_NAME of each visible window of the program."""
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                             capture_output=True, text=True).stdout.split()
        titles = []
        for window in ids:
            name = subprocess.run(["xprop", "-id", window, "-notype", "_NET_WM_NAME"],
                                  capture_output=True, text=True).stdout
            match = re.match(r'^_NET_WM_NAME = "(.*)"$', name.strip())
            if match:
                titles.append(match.group(1))
        return titles

    def dialog_buttons(self):
        """The names of the push buttons of the program's dialogs, as AT-SPI shows them."""
        found = []

        def collect(node, in_dialog):
            role = node.get_role()
            in_dialog = in_dialog or role == Atspi.Role.DIALOG
            if in_dialog and role == Atspi.Role.PUSH_BUTTON:
                found.append(node.get_name())
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    collect(child, in_dialog)

        app = self._application()
        if app is not None:
            collect(app, False)
        return found

    def extents(self, node):
        """(x, y, width, height) of a unit or menu on the screen."""
        box = node.get_extents(Atspi.CoordType.SCREEN)
        return box.x, box.y, box.width, box.height

    # --- reading the drill ---------------------------------------------

    def caption(self, name):
        """The caption of a label unit, as it shows it."""
        return self.units[name].get_name() or ""

    def input_text(self):
        """The text in the input box (without any composition still in progress)."""
        box = self.units["输入框"]
        return Atspi.Text.get_text(box, 0, Atspi.Text.get_character_count(box))

    def input_selection(self):
        """(start, end) of the input box's selection in characters, or None."""
        box = self.units["输入框"]
        if Atspi.Text.get_n_selections(box) == 0:
            return None
        selection = Atspi.Text.get_selection(box, 0)
        if selection.start_offset == selection.end_offset:
            return None
        return (selection.start_offset, selection.end_offset)

    def _states(self, node):
        return node.get_state_set()

    def is_showing(self, name):
        return self._states(self.units[name]).contains(Atspi.StateType.SHOWING)

    def is_checked(self, name):
        node = self.units.get(name) or self.menu[name]
        return self._states(node).contains(Atspi.StateType.CHECKED)

    def is_focused(self, name):
        return self._states(self.units[name]).contains(Atspi.StateType.FOCUSED)

    def is_menu_focused(self, name):
        """Whether the keyboard is on a menu title or a menu item."""
        return self._states(self.menu[name]).contains(Atspi.StateType.FOCUSED)

    def clock(self):
        """(minutes, seconds) shown by the session clock, or None before it runs."""
        match = CLOCK_PATTERN.match(self.caption("计时"))
        return (int(match.group(1)), int(match.group(2))) if match else None

    def figures(self):
        """One consistent reading of the clock, both counts, the accuracy and the speed."""
        for _ in range(20):
            before = self.caption("计时")
            reading = {name: self.caption(name) for name in ("正确数", "错误数", "正确率", "正确速度")}
            if self.caption("计时") == before:
                reading["计时"] = before
                return reading
        raise StepFailed("the clock never stood still long enough to read the figures")

    # --- waiting ------------------------------------------------------

    def wait_for(self, what, condition, timeout=STEP_TIMEOUT_S, shows=None):
        """Polls until condition() is true; fails naming what was awaited and what was seen."""
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise StepFailed(f"waiting for {what}: the program ended with exit code "
                                 f"{self.process.returncode}\n" + self.program_output())
            if condition():
                return
            if time.monotonic() >= deadline:
                seen = f"; seen: {shows()!r}" if shows else ""
                raise StepFailed(f"waited {timeout} s for {what}{seen}")
            time.sleep(POLL_INTERVAL_S)

    def wait_until(self, condition, timeout):
        """Polls condition() for at most timeout seconds; whether it came true."""
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() >= deadline:
                return False
            time.sleep(POLL_INTERVAL_S)
        return True

    def wait_for_caption(self, name, expected, timeout=STEP_TIMEOUT_S):
        self.wait_for(f"{name} to read {expected!r}", lambda: self.caption(name) == expected,
                     timeout, shows=lambda: self.caption(name))

    def wait_for_input(self, expected):
        self.wait_for(f"the input box to hold {expected!r}", lambda: self.input_text() == expected,
                     shows=self.input_text)

    # --- keyboard and mouse --------------------------------------------

    def type(self, text):
        """Types text as typed characters, one key stroke per character."""
        for character in text:
            if ord(character) > 0x7F:
                self._bind_key(character)
        subprocess.run(["xdotool", "type", "--delay", str(TYPE_DELAY_MS), "--", text], check=True)

    def _bind_key(self, character):
        """Gives a Chinese character a key of its own on the keyboard map, for good.

        Left to itself xdotool binds such a character to a spare key just for
        the one stroke and takes the binding back at once; a program that reads
        the keyboard map after that sees a key without a character, and the
        stroke is lost. A binding made ahead and kept holds for every reader.
        """
        if character in self._keys:
            return
        if not self._spare_keycodes:
            table = subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True).stdout
            self._spare_keycodes = [int(code) for code in re.findall(r"^keycode\s+(\d+) =\s*$", table, re.M)]
            self._spare_keycodes = [code for code in self._spare_keycodes if code not in self._keys.values()]
            if not self._spare_keycodes:
                # All taken: reuse the key of the character bound longest ago.
                oldest = next(iter(self._keys))
                self._spare_keycodes = [self._keys.pop(oldest)]
        keycode = self._spare_keycodes.pop()
        keysym = f"U{ord(character):04X}"
        subprocess.run(["xmodmap", "-e", f"keycode {keycode} = {keysym} {keysym}"], check=True)
        self._keys[character] = keycode

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", str(TYPE_DELAY_MS), *keys], check=True)

    def _centre(self, node):
        box = node.get_extents(Atspi.CoordType.SCREEN)
        if box.width <= 0 or box.height <= 0:
            raise StepFailed(f"{node.get_name()!r} has no place on the screen")
        return box.x + box.width // 2, box.y + box.height // 2

    def click_at(self, x, y):
        # No --sync: it waits for the pointer to move, and a second click on the same spot has it stay.
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

    def click(self, name):
        """A left click in the middle of a unit."""
        self.click_at(*self._centre(self.units[name]))

    def act(self, name, action):
        """Does a unit's accessible action of that name (Press, Toggle), as switch access or voice control would."""
        node = self.units[name]
        names = [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
        if action not in names:
            raise StepFailed(f"{name!r} offers no action {action!r}, only {names}")
        if not Atspi.Action.do_action(node, names.index(action)):
            raise StepFailed(f"{name!r} refused its action {action!r}")

    def choose_menu_item(self, menu, item):
        """Opens a menu of the menu bar with the mouse and clicks one of its items."""
        self.click_at(*self._centre(self.menu[menu]))
        entry = self.menu[item]
        self.wait_for(f"the menu {menu!r} to show {item!r}",
                     lambda: entry.get_state_set().contains(Atspi.StateType.SHOWING))
        self.click_at(*self._centre(entry))

    def frame_geometry(self):
        """(x, y, width, height) of the window's client area and (left, right, top, bottom) of its frame."""
        numbers = []

        def framed():
            nonlocal numbers
            extents = subprocess.run(["xprop", "-id", self.window_id, "_NET_FRAME_EXTENTS"],
                                     capture_output=True, text=True).stdout
            numbers = [int(n) for n in re.findall(r"\d+", extents.split("=", 1)[-1])] if "=" in extents else []
            return len(numbers) == 4

        self.wait_for("the window manager to frame the window", framed, shows=lambda: numbers)
        info = subprocess.run(["xwininfo", "-id", self.window_id],
                              capture_output=True, text=True, check=True).stdout
        values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", info, re.M))
        client = tuple(int(values[key])
                       for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        return client, tuple(numbers)
