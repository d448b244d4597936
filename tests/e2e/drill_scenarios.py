# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end drills of the built trainer, as a learner at the keyboard would run them.

    drill_scenarios.py PROGRAM SCENARIO TRAINER_FACTS

Each scenario starts the program from a fresh working folder on the display
it is given (an Xvfb with openbox), reads the window through AT-SPI and types
with xdotool. TRAINER_FACTS is the program that prints the trainer's tables
and figures (trainer_facts). Exit code 0 when the scenario holds, 1 with a message when it
does not, 77 when it needs something this machine lacks. The scenarios are
the keys of SCENARIOS, which tests/e2e/CMakeLists.txt reads from this file.
"""

import os
import signal
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fcitx5_input_method import Fcitx5InputMethod  # noqa: E402
from pinyin_input_method import PinyinInputMethod  # noqa: E402
from private_input_method import InputMethodMissing  # noqa: E402
from screen_reader import ScreenReader, ScreenReaderMissing  # noqa: E402
import trainer_facts  # noqa: E402
from trainer_session import OWN_FIFO, OWN_FOLDER, StepFailed, TrainerSession  # noqa: E402

SKIPPED = 77
# A wait that must pass before "the clock did not start" means anything.
CLOCK_SILENCE_S = 1.3
# Tries at drawing an item that the pinyin engine offers under the hint's letters.
INPUT_METHOD_ITEM_TRIES = 8
# A click that draws a new item shows nothing when the draw brings the same
# item again: it is clicked once more, up to this many times in all.
REDRAW_CLICKS = 3
REDRAW_WAIT_S = 10.0
# How long a draw from a short list is given to bring another item.
ANOTHER_ITEM_WAIT_S = 2.0
ENGINE_START_TIMEOUT_S = 20.0
# Lines of the window above the input box, up to the menu bar, that flat review reads one by one.
FLAT_REVIEW_LINES = 10
PROBE_PAUSE_S = 0.2
PROBE_LETTER = "a"


def check(condition, message):
    if not condition:
        raise StepFailed(message)


def expect(seen, expected, what):
    if seen != expected:
        raise StepFailed(f"{what}: expected {expected!r}, seen {seen!r}")


def reward_line(count):
    return f"你已经得到 {count} 朵小红花"


def other_than(item, candidates):
    """A text as long as item that is not item: a wrong answer."""
    for candidate in candidates:
        if candidate != item:
            return candidate
    raise AssertionError("no wrong answer left")


def radio(row):
    """The caption of the radio of the row-th word set; -1 is the last."""
    return trainer_facts.WORD_SETS[row].radio_caption


def await_next_tick(session):
    """Waits for the session clock to move on by one second and returns what it shows."""
    shown = session.clock()
    session.wait_for(f"the clock to move on from {shown}", lambda: session.clock() not in (None, shown),
                    shows=lambda: session.caption("计时"))
    return session.clock()


def check_figures(session, correct, wrong):
    """The counts, and the accuracy and speed the last tick worked out of them."""
    reading = session.figures()
    expect(reading["正确数"], str(correct) if correct else "", f"correct count in {reading}")
    expect(reading["错误数"], str(wrong) if wrong else "", f"wrong count in {reading}")
    accuracy, speed = trainer_facts.figures(correct, wrong, *session.clock())
    expect(reading["正确率"], accuracy, f"accuracy in {reading}")
    expect(reading["正确速度"], speed, f"speed in {reading}")


def answer_correctly(session, count):
    """Types the shown item and waits for the flower it earns."""
    item = session.caption("当前字词")
    session.type(item)
    session.wait_for_caption("正确数", str(count))
    session.wait_for_caption("奖励情况", reward_line(count))
    session.wait_for_input("")
    for unit in ("奖励情况", "小红花", "奖励标记", "判断图片"):
        check(session.is_showing(unit), f"{unit} should show after a correct answer")


def click_for_another_item(session, unit="换 一 个"):
    """Clicks a unit that draws a new item and waits until the trainer has drawn it.

    Until the new item shows, the trainer may not have seen the click at all:
    what reads as before the click (the focus in the input box) says nothing.
    """
    item = session.caption("当前字词")
    for _ in range(REDRAW_CLICKS):
        session.click(unit)
        if session.wait_until(lambda: session.caption("当前字词") != item, REDRAW_WAIT_S):
            return
    raise StepFailed(f"{REDRAW_CLICKS} clicks on {unit!r} drew no other item than {item!r}")


def click_to_tick(session, unit):
    """Clicks a check box and waits until its tick has turned."""
    ticked = session.is_checked(unit)
    session.click(unit)
    session.wait_for(f"the click to turn the tick of {unit}", lambda: session.is_checked(unit) != ticked)


def select_mode(session, row):
    """Waits until the row-th set's radio alone is selected, its items are shown and the focus is back
    in the input box."""
    radios = trainer_facts.radio_captions()
    chosen = radio(row)
    characters = trainer_facts.characters(trainer_facts.WORD_SETS[row])
    session.wait_for(f"{chosen} to be the one selected mode",
                    lambda: [r for r in radios if session.is_checked(r)] == [chosen],
                    shows=lambda: [r for r in radios if session.is_checked(r)])
    session.wait_for(f"items of {characters} characters", lambda: len(session.caption("当前字词")) == characters,
                    shows=lambda: session.caption("当前字词"))
    session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))


# --- scenarios -----------------------------------------------------------------


def answers_and_figures(program):
    """Single characters typed as characters: right, wrong, retyped, ASCII, Backspace, restart."""
    with TrainerSession(program) as session:
        expect(session.caption("计时"), "计时器", "the clock should not run before the first key")
        expect((session.caption("正确数"), session.caption("错误数")), ("", ""), "counts at start")
        for unit in ("奖励情况", "小红花", "奖励标记", "判断图片", "小写拼音"):
            check(not session.is_showing(unit), f"{unit} should be hidden at start")
        expect(len(session.caption("当前字词")), 1, "characters of the first item")

        answer_correctly(session, 1)
        session.wait_for_caption("计时", "0 分 1 秒")
        check_figures(session, correct=1, wrong=0)

        item = session.caption("当前字词")
        wrong = other_than(item, "错对")
        session.type(wrong)
        session.wait_for_caption("错误数", "1")
        expect(session.input_text(), wrong, "a wrong answer stays in the input box")
        expect(session.input_selection(), (0, 1), "a wrong answer stays selected for retyping")
        check(not session.is_showing("奖励标记"), "a wrong answer takes the reward mark away")
        expect(session.caption("奖励情况"), reward_line(1), "a wrong answer leaves the reward line")
        expect(session.caption("当前字词"), item, "a wrong answer keeps the item")
        await_next_tick(session)
        check_figures(session, correct=1, wrong=1)

        # Typing over the selected wrong answer replaces it.
        answer_correctly(session, 2)

        # Two ASCII letters are two bytes, as long as one character: judged, and wrong.
        session.type("ab")
        session.wait_for_caption("错误数", "2")
        expect(session.input_text(), "ab", "ASCII letters are judged as they stand")
        session.key("BackSpace")
        session.wait_for_input("")
        expect(session.caption("错误数"), "2", "Backspace judges nothing")
        await_next_tick(session)
        check_figures(session, correct=2, wrong=2)

        session.click("重 开 始")
        session.wait_for_caption("正确数", "")
        session.wait_for("the restart to zero the clock", lambda: session.clock() in ((0, 0), (0, 1)),
                        shows=lambda: session.caption("计时"))
        session.wait_for_caption("计时", "0 分 1 秒")
        check_figures(session, correct=0, wrong=0)
        session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))


def spaces_and_backspace(program):
    """Two-character words chosen with the mouse; partial answers, spaces and Backspace."""
    with TrainerSession(program) as session:
        session.click(radio(1))
        select_mode(session, 1)
        check(not session.is_showing("拼音提示"), "the pinyin hint has no place in the word modes")
        word = session.caption("当前字词")

        session.type(word[0])
        session.wait_for_input(word[0])
        expect((session.caption("错误数"), session.is_showing("判断图片")), ("", False),
               "half a word is not judged: wrong count and judgement picture")

        # The space vanishes at once, so Backspace takes the half word.
        session.type(" ")
        session.key("BackSpace")
        session.wait_for_input("")
        expect((session.caption("正确数"), session.caption("错误数")), ("", ""),
               "counts after a space and Backspace")

        # After the space the caret stands at the end: the rest of the word follows on.
        session.type(word[0] + " " + word[1])
        session.wait_for_caption("正确数", "1")
        session.wait_for_input("")

        word = session.caption("当前字词")
        wrong = other_than(word, ("错误", "对错"))
        session.type(wrong)
        session.wait_for_caption("错误数", "1")
        # A space over the selected wrong answer brings it back, judged once more.
        session.type(" ")
        session.wait_for_caption("错误数", "2")
        expect(session.input_text(), wrong, "the wrong answer comes back after the space")
        expect(session.input_selection(), (0, 2), "the wrong answer is selected again")
        session.key("BackSpace")
        session.wait_for_input("")
        expect(session.caption("错误数"), "2", "the space was judged once only")


def clicks_after_a_wrong_answer():
    """Units clicked after a wrong answer, each handing the focus back to the input box, and what
    shows that the trainer has handled the click: a new item, a turned tick or another mode."""
    return (
        ("换 一 个", "item"),
        ("发    音", "tick"),
        ("拼音提示", "tick"),
        (radio(0), "item"),  # the mode already chosen: its items drawn anew
        (radio(1), "mode"),
    )


def wrong_answer_across_clicks(program):
    """A wrong answer stays selected while a click elsewhere has the focus: the next typing replaces it."""
    with TrainerSession(program) as session:
        radios = trainer_facts.radio_captions()
        for wrong_count, (unit, handled) in enumerate(clicks_after_a_wrong_answer(), start=1):
            item = session.caption("当前字词")
            wrong = other_than(item, ("错", "对") if len(item) == 1 else ("错误", "对错"))
            session.type(wrong)
            session.wait_for_caption("错误数", str(wrong_count))
            if handled == "item":
                click_for_another_item(session, unit)
            elif handled == "tick":
                click_to_tick(session, unit)
            else:
                session.click(unit)
            if unit in radios:
                select_mode(session, radios.index(unit))
            session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))
            expect(session.input_text(), wrong, f"the wrong answer after a click on {unit!r}")
            expect(session.input_selection(), (0, len(wrong)), f"the wrong answer selected after {unit!r}")
            answer_correctly(session, wrong_count)
            expect(session.caption("错误数"), str(wrong_count), f"the retyped item after {unit!r} counts no wrong")


def mode_key_steps():
    """Keys from the input box, the row of the radio they must reach first, and the row they choose."""
    last = len(trainer_facts.WORD_SETS) - 1
    return (
        (("Tab", "Right"), 0, 1),
        (("Tab", "Tab", "Right"), 1, 2),
        (("Tab", "Left"), 0, last),  # wraps backwards
        (("Tab",) * (last + 1) + ("Down",), last, 0),  # wraps forwards
        (("Tab", "Tab", "Tab", "Up"), 2, 1),
        (("shift+Tab",) * 3 + ("Right",), last, 0),  # backwards past both buttons
    )


def mode_keys(program):
    """Tab into the mode radios and move among them with the arrow keys."""
    with TrainerSession(program) as session:
        started = time.monotonic()
        for keys, reached, chosen in mode_key_steps():
            *moves, arrow = keys
            session.key(*moves)
            session.wait_for(f"{' '.join(moves)} to reach {radio(reached)}",
                             lambda: session.is_focused(radio(reached)))
            session.key(arrow)
            select_mode(session, chosen)
        # Tab and the arrow keys are the window's own: none of them starts the clock.
        time.sleep(max(0.0, CLOCK_SILENCE_S - (time.monotonic() - started)))
        expect(session.caption("计时"), "计时器", "keys that moved the focus started the clock")


# How long the program is held still, and how far its clock may then be off
# (the click's delivery, the tick's rhythm and the reading all take a little).
STALL_S = 5.0
CLOCK_TOLERANCE_S = 1.5


def clock_after_stall(program):
    """A window that answers nothing for seconds loses none of them on the session clock."""
    with TrainerSession(program) as session:
        session.click("重 开 始")
        started = time.monotonic()
        session.wait_for_caption("计时", "0 分 1 秒")
        # Held still as a long paste or a slow disk holds it: no event, no tick.
        os.kill(session.process.pid, signal.SIGSTOP)
        try:
            time.sleep(STALL_S)
        finally:
            os.kill(session.process.pid, signal.SIGCONT)
        minutes, seconds = await_next_tick(session)
        elapsed = time.monotonic() - started
        check(abs(minutes * 60 + seconds - elapsed) <= CLOCK_TOLERANCE_S,
              f"the clock shows {minutes} 分 {seconds} 秒 after {elapsed:.1f} s")


def time_limit_steps(limits):
    """Every limit once, taken alternately from both ends of the menu, not in its own order."""
    order = []
    front, back = 0, len(limits) - 1
    while front <= back:
        order.append(limits[front])
        if back != front:
            order.append(limits[back])
        front, back = front + 1, back - 1
    return order


def time_limit_menu(program):
    """Time limits chosen with the mouse in the menu: the caption and one check mark follow."""
    items = [limit.menu_text for limit in trainer_facts.TIME_LIMITS]
    with TrainerSession(program, menu_items=items) as session:
        def checked():
            return [i for i in items if session.is_checked(i)]

        expect(session.caption("预设时间"), trainer_facts.STARTING_LIMIT_CAPTION, "no time limit at start")
        expect(checked(), [trainer_facts.STARTING_LIMIT.menu_text], "check marks at start")
        for limit in time_limit_steps(trainer_facts.TIME_LIMITS):
            session.choose_menu_item("选择时间", limit.menu_text)
            session.wait_for_caption("预设时间", limit.caption)
            session.wait_for(f"{limit.menu_text!r} to carry the only check mark",
                            lambda: checked() == [limit.menu_text], shows=checked)
        expect(session.caption("计时"), "计时器", "choosing a limit does not start the clock")
        session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))


# A learner's own two-character list, as an editor saves it: UTF-8, one word a line.
OWN_WORDS = ("天空", "大地", "海洋")
OWN_WORD_DRAWS = 12


def own_word_list(program):
    """The learner's own list in ~/.local/share/jianwufeihua/内容/ takes the place of the shipped one."""
    with TrainerSession(program, own_words={"两字.txt": "\n".join(OWN_WORDS) + "\n"}) as session:
        expect(len(session.caption("当前字词")), 1, "the shipped single characters stay")
        session.click(radio(1))
        select_mode(session, 1)
        draw_from(session, set(OWN_WORDS), OWN_WORD_DRAWS, "the learner's words")
        answer_correctly(session, 1)


def draw_from(session, allowed, draws, what):
    """Asks for another item so many times: each one shown must be one of allowed, and more than one
    must come."""
    seen = set()
    for _ in range(draws):
        item = session.caption("当前字词")
        check(item in allowed, f"{what}: {item!r} is not one of {sorted(allowed)[:8]}")
        seen.add(item)
        session.click("换 一 个")
        session.wait_until(lambda: session.caption("当前字词") != item, ANOTHER_ITEM_WAIT_S)
    check(len(seen) > 1, f"{what}: only {seen} came in {draws} draws")


# The learner's own lists as editors save them, each with the items the
# draw may give: every one whole, none made up of the halves of two.
OWN_WORD_FORMS = (
    {
        # Not a file: the shipped single characters stay.
        "单字.txt": (OWN_FIFO, None),
        # UTF-8 with a character GBK lacks.
        "两字.txt": ("天空\n😀地\n大地\n海洋\n森林\n", {"天空", "？地", "大地", "海洋", "森林"}),
        # UTF-16 behind its byte-order mark, little endian, CR LF.
        "三字.txt": (b"\xff\xfe" + "天安门\r\n运动会\r\n图书馆\r\n".encode("utf-16-le"), {"天安门", "运动会", "图书馆"}),
        # UTF-8 with a character half written, a zero-width space and the last character cut short.
        "四字.txt": ("一心一意\n四面八方\n".encode() + b"\xe4\xb8" + "心一意\n五湖\u200b四海\n三心".encode()
                   + b"\xe4\xba", {"一心一意", "四面八方", "？心一意", "五湖四海"}),
    },
    {
        "单字.txt": (OWN_FOLDER, None),
        # GBK, one word a line, with a full-width space.
        "两字.txt": ("天空\r\n大地\r\n海洋　森林\r\n".encode("gbk"), {"天空", "大地", "海洋", "森林"}),
        # UTF-16 big endian, emoji beyond the plane and ASCII.
        "三字.txt": (b"\xfe\xff" + "天安门\n😀OK\n".encode("utf-16-be"), {"天安门", "？ＯＫ"}),
    },
)
OWN_FORM_DRAWS = 10


def shipped_characters(program):
    """The shipped single characters beside the program."""
    word_file = os.path.join(os.path.dirname(os.path.abspath(program)), "内容", trainer_facts.WORD_SETS[0].word_file)
    with open(word_file, "rb") as f:
        return set(f.read().decode("gbk"))


def own_word_forms(program):
    """The learner's own lists in UTF-8, UTF-16 and GBK give whole items; what is not a file gives way."""
    shipped = shipped_characters(program)
    file_rows = {word_set.word_file: row for row, word_set in enumerate(trainer_facts.WORD_SETS)}
    for forms in OWN_WORD_FORMS:
        own = {name: form for name, (form, _) in forms.items()}
        with TrainerSession(program, own_words=own) as session:
            for name, (_, items) in forms.items():
                row = file_rows[name]
                session.click(radio(row))
                select_mode(session, row)
                draw_from(session, items or shipped, OWN_FORM_DRAWS, name)


def press_escape(session):
    session.key("Escape")


def press_escape_on_radio(session):
    session.key("Tab")
    session.wait_for(f"the focus on {radio(0)}", lambda: session.is_focused(radio(0)))
    session.key("Escape")


def quit_from_menu_while_timing(session):
    session.type("a")
    session.wait_for_caption("计时", "0 分 1 秒")
    session.choose_menu_item("文件", "退出")


def click_close_box(session):
    # The close box is the last button at the right end of openbox's title bar.
    (x, y, width, _), (_, right, top, _) = session.frame_geometry()
    session.click_at(x + width + right - top // 2, y - top // 2)


# How the learner ends the program; each way must end it with exit code 0.
WAYS_TO_QUIT = (
    ("Esc in the input box", press_escape),
    ("Esc on a mode radio", press_escape_on_radio),
    ("退出 while the clock runs", quit_from_menu_while_timing),
    ("the close box", click_close_box),
)


def loaded_libraries(session):
    """The file names of the shared objects mapped into the running trainer."""
    with open(f"/proc/{session.process.pid}/maps") as maps:
        return {os.path.basename(line.split()[-1]) for line in maps if "/" in line}


def speaks_espeak(libraries):
    return any(name.startswith("libespeak-ng") for name in libraries)


def speech_on_first_use(program):
    """espeak-ng comes into the program only once "发    音" is checked, and the drill goes on."""
    with TrainerSession(program) as session:
        answer_correctly(session, 1)
        check(not speaks_espeak(loaded_libraries(session)), "espeak-ng loaded before speech was wanted")
        session.click("发    音")
        session.wait_for("发    音 to be checked", lambda: session.is_checked("发    音"))
        session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))
        session.wait_for("espeak-ng to be loaded", lambda: speaks_espeak(loaded_libraries(session)),
                        timeout=ENGINE_START_TIMEOUT_S)
        answer_correctly(session, 2)
        check(session.process.poll() is None, f"the trainer ended: {session.program_output()!r}")


def ways_to_quit(program):
    for way, act in WAYS_TO_QUIT:
        with TrainerSession(program) as session:
            try:
                act(session)
                code = session.wait_for_exit()
            except StepFailed as failure:
                raise StepFailed(f"{way}: {failure}")
            expect(code, 0, f"{way}: exit code (program said: {session.program_output()!r})")


def about_box(program):
    """帮助 → 关于: a box the window manager knows by exactly its title, with one button, closed by Return."""
    with TrainerSession(program) as session:
        session.choose_menu_item("帮助", "关于")
        session.wait_for("a window titled 关于：", lambda: "关于：" in session.window_titles(),
                        shows=session.window_titles)
        expect(sorted(session.window_titles()), sorted(["键舞飞花", "关于："]), "the program's window titles")
        session.wait_for("the box's one button", lambda: session.dialog_buttons() == ["确定"],
                        shows=session.dialog_buttons)
        session.key("Return")
        session.wait_for("the box to close", lambda: session.window_titles() == ["键舞飞花"],
                        shows=session.window_titles)


def accessible_actions(program):
    """The units' accessible actions through AT-SPI, each doing what its click does: Toggle on a length
    radio switches the items, on a check box shows the pinyin; Press on 换 一 个 draws, on 重 开 始 restarts."""
    with TrainerSession(program) as session:
        session.act(radio(1), "Toggle")
        select_mode(session, 1)
        session.act(radio(0), "Toggle")
        select_mode(session, 0)
        session.act("拼音提示", "Toggle")
        session.wait_for("the pinyin shown", lambda: session.is_checked("拼音提示") and session.is_showing("小写拼音"))
        session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))
        item = session.caption("当前字词")
        for _ in range(REDRAW_CLICKS):
            session.act("换 一 个", "Press")
            if session.wait_until(lambda: session.caption("当前字词") != item, REDRAW_WAIT_S):
                break
        else:
            raise StepFailed(f"{REDRAW_CLICKS} presses on 换 一 个 drew no other item than {item!r}")
        session.type(other_than(session.caption("当前字词"), "错对"))
        session.wait_for_caption("错误数", "1")
        session.act("重 开 始", "Press")
        session.wait_for_caption("错误数", "")
        session.wait_for("the clock started again", lambda: session.clock() is not None)


def about_text(program):
    """The About file beside the program, as the box shows it."""
    with open(os.path.join(os.path.dirname(program), "内容", "关于.txt"), encoding="gbk") as f:
        return f.read().strip()


def screen_reader(program):
    """A real Orca: the first item, a correct answer, a wrong answer and a mode switch are each said once,
    as one utterance, while the focus stays in the input box; it prints what Orca said."""
    with ScreenReader() as orca, TrainerSession(program) as session:
        heard = []

        def said_once(what, expected):
            spoken = orca.wait_to_say(expected)
            spoken = orca.settle()
            times = sum(expected in line for line in spoken)
            check(times == 1, f"{what}: Orca said {expected!r} {times} times: {spoken!r}")
            check(session.is_focused("输入框"), f"{what}: the focus left the input box")
            heard.append((what, spoken))
            orca.mark()

        said_once("start", session.caption("当前字词"))
        answer_correctly(session, 1)
        said_once("correct answer", f"正确，{reward_line(1)}，{session.caption('当前字词')}")
        session.type(other_than(session.caption("当前字词"), "错对"))
        session.wait_for_caption("错误数", "1")
        said_once("wrong answer", "错误")
        # Flat review, line by line up from the input box: the counts and figures as the window shows them.
        session.key("KP_Subtract")
        orca.wait_to_say("Entering flat review.")
        for _ in range(FLAT_REVIEW_LINES):
            session.key("KP_Home")
        figures = f"错误： 1 正 确 率： {session.caption('正确率')}"
        orca.wait_to_say(figures)
        session.key("KP_Subtract")
        orca.wait_to_say("Leaving flat review.")
        heard.append(("flat review", orca.settle()))
        orca.mark()
        session.click(radio(1))
        select_mode(session, 1)
        said_once("mode switch", f"{radio(1)} 单选按钮 已选中，{session.caption('当前字词')}")
        # A message box ("时间到了！" is one) is said with its text. Orca says all of it when the box
        # comes up with the focus on 确定, and the line at the caret when the menu's click has put the
        # focus into the text: its first line, either way.
        session.choose_menu_item("帮助", "关于")
        orca.wait_to_say(about_text(program).splitlines()[0].strip())
        heard.append(("message box", orca.settle()))
        session.key("Return")
        for what, spoken in heard:
            print(f"{what}:")
            for line in spoken:
                print(f"  SPEECH OUTPUT: {line!r}")


MENU_TITLES = ("文件", "选择时间", "帮助")


def menu_key_steps():
    """Keys pressed one after the other, from the input box, and the menu title the keyboard is then
    on (None: back in the input box)."""
    return (
        ("F10", "文件"),
        ("Right", "选择时间"),
        ("Right", "帮助"),
        ("Right", "文件"),  # wraps
        ("Escape", None),
        ("alt", "文件"),
        ("Left", "帮助"),
        ("alt", None),
        ("F10", "文件"),
        ("F10", None),
    )


def await_keyboard_on(session, title):
    def on():
        return [t for t in MENU_TITLES if session.is_menu_focused(t)]

    if title is None:
        session.wait_for("the keyboard back in the input box",
                         lambda: session.is_focused("输入框") and on() == [], shows=on)
    else:
        session.wait_for(f"the keyboard on the menu title {title}", lambda: on() == [title], shows=on)


def menu_keys(program):
    """F10 and Alt alone put the keyboard on the menu bar; the arrows, Return and Esc work there; a key
    with Alt types nothing; Esc in the input box still ends the program."""
    limit = trainer_facts.TIME_LIMITS[0]
    with TrainerSession(program, menu_items=[limit.menu_text]) as session:
        started = time.monotonic()
        for key, title in menu_key_steps():
            session.key(key)
            await_keyboard_on(session, title)
        # A time limit chosen from the keyboard: its menu opens on its first item.
        session.key("F10", "Right", "Down")
        session.wait_for(f"the keyboard on {limit.menu_text!r}", lambda: session.is_menu_focused(limit.menu_text))
        session.key("Return")
        session.wait_for_caption("预设时间", limit.caption)
        await_keyboard_on(session, None)
        # The About box from the keyboard, closed by Return.
        session.key("F10", "Left", "Down", "Down", "Up", "Return")
        session.wait_for("a window titled 关于：", lambda: "关于：" in session.window_titles(),
                         shows=session.window_titles)
        session.key("Return")
        session.wait_for("the box to close", lambda: session.window_titles() == ["键舞飞花"],
                         shows=session.window_titles)
        session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))
        session.key("alt+f", "alt+1")
        time.sleep(max(0.0, CLOCK_SILENCE_S - (time.monotonic() - started)))
        expect((session.input_text(), session.caption("计时")), ("", "计时器"),
               "the input box and the clock after the menu keys and Alt+F")
        session.key("Escape")
        expect(session.wait_for_exit(), 0, "the exit code after Esc in the input box")


# Qt's own options, each of which would change the window if Qt were given them.
QT_OPTIONS_STYLESHEET = "QMenuBar { min-height: 80px; }"
QT_OPTIONS = ("-reverse", "-qwindowtitle", "别的程序", "-stylesheet")


def command_line(program):
    """The program takes no command line: Qt's own options change nothing."""
    with tempfile.NamedTemporaryFile("w", suffix=".qss") as stylesheet:
        stylesheet.write(QT_OPTIONS_STYLESHEET)
        stylesheet.flush()
        # start() waits for one visible window titled exactly 键舞飞花.
        with TrainerSession(program, arguments=[*QT_OPTIONS, stylesheet.name]) as session:
            file_x, _, _, file_height = session.extents(session.menu["文件"])
            help_x, _, _, _ = session.extents(session.menu["帮助"])
            check(file_x < help_x, f"the menus run right to left: 文件 at {file_x}, 帮助 at {help_x}")
            check(file_height < 40, f"the menu bar took the style sheet: 文件 is {file_height} px high")
            expect(session.window_titles(), ["键舞飞花"], "the window titles")


def with_pinyin_input(program, drill, engine=PinyinInputMethod, own_words=None, environment=None):
    """Runs drill(session, input_method) on a trainer that gets its keys through a pinyin engine, hint on.

    The engine is ibus-libpinyin (PinyinInputMethod) or fcitx5's pinyin
    (Fcitx5InputMethod); own_words are word lists of the learner's own;
    environment is more for the trainer's environment.
    """
    reason = engine.missing_reason()
    if reason:
        raise InputMethodMissing(reason)
    input_method = engine()
    session = None
    try:
        input_method.start()
        session = TrainerSession(program, {**input_method.program_environment(), **(environment or {})},
                                 own_words=own_words)
        session.start()
        input_method.switch_on()
        session.click("拼音提示")
        session.wait_for("the pinyin hint to show", lambda: session.is_showing("小写拼音"))
        session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))
        await_composition(session, input_method)
        drill(session, input_method)
    finally:
        if session:
            session.stop()
        input_method.stop()


def pinyin_input_method(program):
    with_pinyin_input(program, composed_answers)


def composed_answers(session, input_method):
    """Characters composed in ibus-libpinyin from the pinyin hint and committed."""
    item, candidates = compose_item(session, input_method)
    expect(session.caption("错误数"), "", "a composition in progress is never judged")
    expect(session.input_text(), "", "a composition in progress is not content")
    session.key(*input_method.page_keys_for(candidates.index(item)))
    session.wait_for_caption("正确数", "1")
    session.wait_for_caption("奖励情况", reward_line(1))
    session.wait_for_input("")

    # A word of another character, committed whole, is cut to one character and judged wrong.
    item, candidates = compose_item(session, input_method, with_wrong_word=True)
    wrong_at = wrong_word_in(candidates, item)
    session.key(*input_method.page_keys_for(wrong_at))
    session.wait_for_caption("错误数", "1")
    expect(session.input_text(), candidates[wrong_at][0], "the box holds what its limit let in")
    expect(session.input_selection(), (0, 1), "the wrong answer stays selected")

    # The item composed again replaces the wrong answer.
    pinyin = session.caption("小写拼音")
    session.type(pinyin)
    candidates = input_method.candidates_for(pinyin)
    session.key(*input_method.page_keys_for(candidates.index(item)))
    session.wait_for_caption("正确数", "2")
    session.wait_for_caption("奖励情况", reward_line(2))
    session.wait_for_input("")
    expect(session.caption("错误数"), "1", "the retyped item counts no wrong answer")


# Characters a learner types most: each is the first candidate of its pinyin
# in the common engines, so a draw mostly needs no second try.
COMMON_CHARACTERS = "的是不我在中人有大这"
# Longer than the keeper's and the help watch's periods: the composition
# lives through their ticks.
COMPOSING_S = 1.2


def fcitx5_first_candidate(program):
    with_pinyin_input(program, first_candidate_answers, Fcitx5InputMethod, {"单字.txt": COMMON_CHARACTERS})


def first_candidate_answers(session, input_method):
    """The item's pinyin composed in fcitx5, held across timer ticks, and its first candidate taken with Space."""
    for count in (1, 2):
        item, _ = compose_item(session, input_method, first_candidate=True)
        time.sleep(COMPOSING_S)
        expect(input_method.composition(), session.caption("小写拼音"), "the composition after the ticks")
        expect((session.caption("正确数"), session.caption("错误数")), ("" if count == 1 else "1", ""),
               "a composition in progress is never judged")
        expect(session.input_text(), "", "a composition in progress is not content")
        session.key("space")
        session.wait_for_caption("正确数", str(count))
        session.wait_for_caption("奖励情况", reward_line(count))
        session.wait_for_input("")
        # Judged once: no second count follows the commit.
        input_method.quiet()
        expect((session.caption("正确数"), session.caption("错误数")), (str(count), ""),
               f"counts after committing {item!r}")


def fcitx5_taken_back(program):
    with_pinyin_input(program, compositions_taken_back, Fcitx5InputMethod)


def click_another_item(session):
    click_for_another_item(session)


def tab_away_and_back(session):
    session.key("Tab")
    session.wait_for(f"the focus on {radio(0)}", lambda: session.is_focused(radio(0)))
    session.key("shift+Tab")


# Letters composed and taken back with Backspace, and how the focus then leaves the input box.
TAKEN_BACK_STEPS = (
    ("d", "a click on 换 一 个", click_another_item),
    ("zhong", "Tab and Shift+Tab", tab_away_and_back),
)


def pinyin_taken_back(program):
    with_pinyin_input(program, compositions_taken_back)


def compositions_taken_back(session, input_method):
    """A composition taken back leaves nothing behind when the focus moves on."""
    for letters, way, move_focus in TAKEN_BACK_STEPS:
        session.type(letters)
        input_method.candidates_for(letters)
        session.key(*["BackSpace"] * len(letters))
        await_composition_end(session, input_method)
        move_focus(session)
        session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))
        input_method.quiet()
        expect((session.input_text(), session.caption("错误数")), ("", ""),
               f"input and wrong count after {letters!r} was taken back and {way}")


# A stand-in for the desktop's xdg-open: the link's web page is written down, never fetched.
XDG_OPEN_STAND_IN = """#!/bin/sh
printf '%s\\n' "$*" >> "$0.opened"
"""


def click_link(session, _unit, opened):
    """Presses the web link and waits until the trainer has asked the desktop to open its page."""
    session.click("网站链接")
    session.wait_for("the link's page to be opened", lambda: os.path.exists(opened))
    os.remove(opened)


def choose_a_time_limit(session, _unit, _opened):
    """Chooses a time limit in the menu and waits until its caption shows."""
    limit = next(limit for limit in trainer_facts.TIME_LIMITS if limit.caption != session.caption("预设时间"))
    session.choose_menu_item("选择时间", limit.menu_text)
    session.wait_for_caption("预设时间", limit.caption)


def click_mode(session, caption, _opened):
    session.click(caption)
    select_mode(session, trainer_facts.radio_captions().index(caption))


def press_menu_key(session, key, _opened):
    """Puts the keyboard on the menu bar with key and takes it back with Esc."""
    session.key(key)
    await_keyboard_on(session, "文件")
    session.key("Escape")
    await_keyboard_on(session, None)


# How each kind of unit is clicked (or the menu bar reached), waiting until the trainer has handled it.
CLICKS = dict(
    menu_key=press_menu_key,
    box=lambda session, unit, _opened: session.click(unit),
    item=lambda session, unit, _opened: click_for_another_item(session, unit),
    tick=lambda session, unit, _opened: click_to_tick(session, unit),
    mode=click_mode,
    link=click_link,
    menu=choose_a_time_limit,
)

def clicks_while_composing():
    """While a composition is open the learner clicks a unit: the letters composed, the unit (or the
    menu, or the key that reaches the menu bar) and its kind. A click in the input box itself leaves
    the composition open; every other throws it away."""
    return (
        ("ma", "输入框", "box"),
        ("ma", "换 一 个", "item"),
        ("ma", "发    音", "tick"),
        ("ma", radio(0), "item"),  # the mode already chosen: its items drawn anew
        ("ma", "网站链接", "link"),
        ("ma", "选择时间", "menu"),
        ("ma", "F10", "menu_key"),
        ("ma", radio(1), "mode"),
        ("tian", "换 一 个", "item"),
        ("tian", "输入框", "box"),
        ("tian", "发    音", "tick"),
        ("tian", "选择时间", "menu"),
        ("tian", "网站链接", "link"),
        ("tian", "alt", "menu_key"),
        ("tian", radio(0), "mode"),
    )


def compositions_thrown_away(session, input_method, opened):
    """A click on a unit while a composition is open throws the composition away, unjudged."""
    for letters, unit, kind in clicks_while_composing():
        session.type(letters)
        input_method.candidates_for(letters)
        CLICKS[kind](session, unit, opened)
        session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))
        input_method.quiet()
        kept = letters if kind == "box" else ""
        expect((session.input_text(), session.caption("错误数"), input_method.composition()), ("", "", kept),
               f"input, wrong count and composition after {letters!r} and a click on {unit!r}")
        if kept:
            session.key(*["BackSpace"] * len(letters))
            await_composition_end(session, input_method)
    # Typing goes on in the input box as before.
    item, candidates = compose_item(session, input_method)
    session.key(*input_method.page_keys_for(candidates.index(item)))
    session.wait_for_caption("正确数", "1")
    expect(session.caption("错误数"), "", "the wrong count after the clicks")


def with_link_stand_in(program, drill, engine):
    """Runs drill(session, input_method, opened) with the stand-in xdg-open first on PATH."""
    with tempfile.TemporaryDirectory(prefix="jw-e2e-xdg-open-") as folder:
        stand_in = os.path.join(folder, "xdg-open")
        with open(stand_in, "w") as f:
            f.write(XDG_OPEN_STAND_IN)
        os.chmod(stand_in, 0o755)
        with_pinyin_input(program, lambda session, input_method: drill(session, input_method, stand_in + ".opened"),
                          engine, environment={"PATH": folder + os.pathsep + os.environ.get("PATH", "")})


def pinyin_thrown_away(program):
    with_link_stand_in(program, compositions_thrown_away, PinyinInputMethod)


def fcitx5_thrown_away(program):
    with_link_stand_in(program, compositions_thrown_away, Fcitx5InputMethod)


def await_composition(session, input_method):
    """Waits until keys typed into the input box go to the pinyin engine rather than straight in.

    The engine starts on first use; until it runs, a letter lands in the box
    (one byte, too short to be judged) and is taken back with Backspace.
    """
    deadline = time.monotonic() + ENGINE_START_TIMEOUT_S
    while time.monotonic() < deadline:
        session.type(PROBE_LETTER)
        session.wait_for("the probe letter to reach the engine or the input box",
                        lambda: input_method.composition() == PROBE_LETTER or session.input_text() != "",
                        shows=session.input_text)
        composing = input_method.composition() == PROBE_LETTER
        session.key("BackSpace")
        if composing:
            await_composition_end(session, input_method)
            return
        session.wait_for_input("")
        time.sleep(PROBE_PAUSE_S)
    raise StepFailed(f"the pinyin engine took no keys within {ENGINE_START_TIMEOUT_S} s")


def await_composition_end(session, input_method):
    """Waits until the composition is taken back, on the engine's side and on the trainer's.

    The engine tells the panel and the trainer at the same time; once it has
    fallen silent the trainer has heard it too, and the focus may move.
    """
    session.wait_for("the composition to end", lambda: input_method.composition() == "",
                    shows=input_method.composition)
    input_method.quiet()
    session.wait_for_input("")


def wrong_word_in(candidates, item):
    """Where the first word of several characters that does not begin with item stands, or None."""
    return next((i for i, c in enumerate(candidates) if len(c) > 1 and c[0] != item), None)


def compose_item(session, input_method, with_wrong_word=False, first_candidate=False):
    """Types the hint's letters of an item that the engine offers and returns it with the candidates.

    The item must be among the candidates (with first_candidate, the first of
    them), and with_wrong_word a word of another first character too. Other
    draws are taken back and another item is asked for.
    """
    for _ in range(INPUT_METHOD_ITEM_TRIES):
        item = session.caption("当前字词")
        pinyin = session.caption("小写拼音")
        # A character without a reading has no letters to type.
        if pinyin:
            session.type(pinyin)
            candidates = input_method.candidates_for(pinyin)
            offered = candidates[:1] if first_candidate else candidates
            if item in offered and (not with_wrong_word or wrong_word_in(candidates, item) is not None):
                return item, candidates
            session.key(*["BackSpace"] * len(pinyin))
            await_composition_end(session, input_method)
        click_for_another_item(session)
        session.wait_for("the focus back in the input box", lambda: session.is_focused("输入框"))
        expect((session.input_text(), session.caption("错误数")), ("", ""),
               "input and wrong count after asking for another item")
    raise StepFailed(f"no item in {INPUT_METHOD_ITEM_TRIES} draws was offered by the engine under its hint")


SCENARIOS = {
    "answers": answers_and_figures,
    "spaces": spaces_and_backspace,
    "wrong_answer_clicks": wrong_answer_across_clicks,
    "mode_keys": mode_keys,
    "time_limit": time_limit_menu,
    "clock_after_stall": clock_after_stall,
    "quit": ways_to_quit,
    "speech": speech_on_first_use,
    "about_box": about_box,
    "menu_keys": menu_keys,
    "command_line": command_line,
    "own_words": own_word_list,
    "own_word_forms": own_word_forms,
    "input_method": pinyin_input_method,
    "input_method_taken_back": pinyin_taken_back,
    "fcitx5_first_candidate": fcitx5_first_candidate,
    "fcitx5_taken_back": fcitx5_taken_back,
    "input_method_thrown_away": pinyin_thrown_away,
    "fcitx5_thrown_away": fcitx5_thrown_away,
    "accessible_actions": accessible_actions,
    "screen_reader": screen_reader,
}


def main(argv):
    if len(argv) != 4 or argv[2] not in SCENARIOS:
        print(f"usage: {argv[0]} PROGRAM {{{','.join(SCENARIOS)}}} TRAINER_FACTS", file=sys.stderr)
        return 2
    program, scenario, facts = argv[1:4]
    registered = os.environ.get("JW_E2E_SCENARIOS")
    if registered is not None and sorted(registered.split(",")) != sorted(SCENARIOS):
        print(f"FAIL {scenario}: the tests registered ({registered}) are not the scenarios here"
              f" ({','.join(SCENARIOS)}): each scenario takes one line \"name\": function, in SCENARIOS")
        return 1
    trainer_facts.load(facts)
    try:
        SCENARIOS[scenario](program)
    except (InputMethodMissing, ScreenReaderMissing) as missing:
        print(f"SKIP {scenario}: {missing}")
        return SKIPPED
    except AssertionError as failure:
        traceback.print_exc()
        print(f"FAIL {scenario}: {failure}")
        return 1
    print(f"PASS {scenario}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
