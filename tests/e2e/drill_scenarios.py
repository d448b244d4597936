# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end drills of the built trainer, as a learner at the keyboard would run them.

    drill_scenarios.py PROGRAM SCENARIO

Each scenario starts the program from a fresh working folder on the display
it is given (an Xvfb with openbox), reads the window through AT-SPI and types
with xdotool. Exit code 0 when the scenario holds, 1 with a message when it
does not, 77 when it needs something this machine lacks.
"""

import math
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pinyin_input_method import InputMethodMissing, PinyinInputMethod  # noqa: E402
from trainer_session import StepFailed, TrainerSession  # noqa: E402

SKIPPED = 77
MODE_RADIOS = ("一个字", "两个字", "三个字", "四个字")
TIME_LIMIT_ITEMS = (" 5 分钟", "10 分钟", "20 分钟", "30 分钟", "无限制")
# A wait that must pass before "the clock did not start" means anything.
CLOCK_SILENCE_S = 1.3
# Tries at drawing an item that libpinyin offers under the hint's letters.
INPUT_METHOD_ITEM_TRIES = 8
ANOTHER_ITEM_WAIT_S = 2.0
ENGINE_START_TIMEOUT_S = 20.0
PROBE_WAIT_S = 1.0
PROBE_LETTER = "a"


def check(condition, message):
    if not condition:
        raise StepFailed(message)


def rewardLine(count):
    return f"你已经得到 {count} 朵小红花"


def otherThan(item, candidates):
    """A text as long as item that is not item: a wrong answer."""
    for candidate in candidates:
        if candidate != item:
            return candidate
    raise AssertionError("no wrong answer left")


def figurePart(value):
    """The whole part of a figure as the trainer shows it: truncated, nearly whole counts as whole."""
    if math.isnan(value):
        return 0
    if value - math.floor(value) > 0.999999999999:
        value = math.floor(value) + 1
    return math.floor(value)


def awaitNextTick(session):
    """Waits for the session clock to move on by one second and returns what it shows."""
    shown = session.clock()
    session.waitFor(f"the clock to move on from {shown}", lambda: session.clock() not in (None, shown),
                    shows=lambda: session.caption("计时"))
    return session.clock()


def checkFigures(session, correct, wrong):
    """The counts, and the accuracy and speed the last tick worked out of them."""
    reading = session.figures()
    check(reading["正确数"] == (str(correct) if correct else ""), f"correct count: {reading}")
    check(reading["错误数"] == (str(wrong) if wrong else ""), f"wrong count: {reading}")
    minutes, seconds = session.clock()
    total = correct + wrong
    accuracy = figurePart(correct / total * 100) if total else 0
    speed = figurePart(correct / (minutes + seconds / 60))
    check(reading["正确率"] == f"{accuracy} %", f"accuracy should be {accuracy} %: {reading}")
    check(reading["正确速度"] == str(speed), f"speed should be {speed}: {reading}")


def answerCorrectly(session, count):
    """Types the shown item and waits for the flower it earns."""
    item = session.caption("当前字词")
    session.type(item)
    session.waitForCaption("正确数", str(count))
    session.waitForCaption("奖励情况", rewardLine(count))
    session.waitForInput("")
    for unit in ("奖励情况", "小红花", "奖励标记", "判断图片"):
        check(session.isShowing(unit), f"{unit} should show after a correct answer")


def selectMode(session, radio, characters):
    """Waits until radio alone is selected, its items are shown and the focus is back in the input box."""
    session.waitFor(f"{radio} to be the one selected mode",
                    lambda: [r for r in MODE_RADIOS if session.isChecked(r)] == [radio],
                    shows=lambda: [r for r in MODE_RADIOS if session.isChecked(r)])
    session.waitFor(f"items of {characters} characters", lambda: len(session.caption("当前字词")) == characters,
                    shows=lambda: session.caption("当前字词"))
    session.waitFor("the focus back in the input box", lambda: session.isFocused("输入框"))


# --- scenarios -----------------------------------------------------------------


def answersAndFigures(program):
    """Single characters typed as characters: right, wrong, retyped, ASCII, Backspace, restart."""
    with TrainerSession(program) as session:
        check(session.caption("计时") == "计时器", "the clock should not run before the first key")
        check(session.caption("正确数") == "" and session.caption("错误数") == "", "counts should start empty")
        for unit in ("奖励情况", "小红花", "奖励标记", "判断图片", "小写拼音"):
            check(not session.isShowing(unit), f"{unit} should be hidden at start")
        check(len(session.caption("当前字词")) == 1, "single characters at start")

        answerCorrectly(session, 1)
        session.waitForCaption("计时", "0 分 1 秒")
        checkFigures(session, correct=1, wrong=0)

        item = session.caption("当前字词")
        wrong = otherThan(item, "错对")
        session.type(wrong)
        session.waitForCaption("错误数", "1")
        check(session.inputText() == wrong, "a wrong answer stays in the input box")
        check(session.inputSelection() == (0, 1), "a wrong answer stays selected for retyping")
        check(not session.isShowing("奖励标记"), "a wrong answer takes the reward mark away")
        check(session.caption("奖励情况") == rewardLine(1), "a wrong answer leaves the reward line")
        check(session.caption("当前字词") == item, "a wrong answer keeps the item")
        awaitNextTick(session)
        checkFigures(session, correct=1, wrong=1)

        # Typing over the selected wrong answer replaces it.
        answerCorrectly(session, 2)

        # Two ASCII letters are two bytes, as long as one character: judged, and wrong.
        session.type("ab")
        session.waitForCaption("错误数", "2")
        check(session.inputText() == "ab", "ASCII letters are judged as they stand")
        session.key("BackSpace")
        session.waitForInput("")
        check(session.caption("错误数") == "2", "Backspace judges nothing")
        awaitNextTick(session)
        checkFigures(session, correct=2, wrong=2)

        session.click("重 开 始")
        session.waitForCaption("正确数", "")
        session.waitFor("the restart to zero the clock", lambda: session.clock() in ((0, 0), (0, 1)),
                        shows=lambda: session.caption("计时"))
        session.waitForCaption("计时", "0 分 1 秒")
        checkFigures(session, correct=0, wrong=0)
        session.waitFor("the focus back in the input box", lambda: session.isFocused("输入框"))


def spacesAndBackspace(program):
    """Two-character words chosen with the mouse; partial answers, spaces and Backspace."""
    with TrainerSession(program) as session:
        session.click("两个字")
        selectMode(session, "两个字", 2)
        check(not session.isShowing("拼音提示"), "the pinyin hint has no place in the word modes")
        word = session.caption("当前字词")

        session.type(word[0])
        session.waitForInput(word[0])
        check(session.caption("错误数") == "" and not session.isShowing("判断图片"),
              "half a word is not judged")

        # The space vanishes at once, so Backspace takes the half word.
        session.type(" ")
        session.key("BackSpace")
        session.waitForInput("")
        check(session.caption("错误数") == "" and session.caption("正确数") == "",
              "a space and Backspace count nothing")

        # After the space the caret stands at the end: the rest of the word follows on.
        session.type(word[0] + " " + word[1])
        session.waitForCaption("正确数", "1")
        session.waitForInput("")

        word = session.caption("当前字词")
        wrong = otherThan(word, ("错误", "对错"))
        session.type(wrong)
        session.waitForCaption("错误数", "1")
        # A space over the selected wrong answer brings it back, judged once more.
        session.type(" ")
        session.waitForCaption("错误数", "2")
        check(session.inputText() == wrong, "the wrong answer comes back after the space")
        check(session.inputSelection() == (0, 2), "the wrong answer is selected again")
        session.key("BackSpace")
        session.waitForInput("")
        check(session.caption("错误数") == "2", "the space was judged once only")


# Keys from the input box, the radio they must reach first, and the mode they choose.
MODE_KEY_STEPS = (
    (("Tab", "Right"), "一个字", "两个字", 2),
    (("Tab", "Tab", "Right"), "两个字", "三个字", 3),
    (("Tab", "Left"), "一个字", "四个字", 4),            # wraps backwards
    (("Tab", "Tab", "Tab", "Tab", "Down"), "四个字", "一个字", 1),  # wraps forwards
    (("Tab", "Tab", "Tab", "Up"), "三个字", "两个字", 2),
    (("shift+Tab", "shift+Tab", "shift+Tab", "Right"), "四个字", "一个字", 1),  # backwards past both buttons
)


def modeKeys(program):
    """Tab into the mode radios and move among them with the arrow keys."""
    with TrainerSession(program) as session:
        started = time.monotonic()
        for keys, reached, chosen, characters in MODE_KEY_STEPS:
            *moves, arrow = keys
            session.key(*moves)
            session.waitFor(f"{' '.join(moves)} to reach {reached}", lambda: session.isFocused(reached))
            session.key(arrow)
            selectMode(session, chosen, characters)
        # Tab and the arrow keys are the window's own: none of them starts the clock.
        time.sleep(max(0.0, CLOCK_SILENCE_S - (time.monotonic() - started)))
        check(session.caption("计时") == "计时器", "keys that moved the focus started the clock")


# Menu item, the caption of the preset time it leads to.
TIME_LIMIT_STEPS = (
    (" 5 分钟", "限时 5 分钟"),
    ("30 分钟", "限时 30 分钟"),
    ("10 分钟", "限时 10 分钟"),
    ("无限制", "无时间限制"),
    ("20 分钟", "限时 20 分钟"),
)


def timeLimitMenu(program):
    """Time limits chosen with the mouse in the menu: the caption and one check mark follow."""
    with TrainerSession(program) as session:
        check(session.caption("预设时间") == "目前无时间限制", "no time limit at start")
        check([i for i in TIME_LIMIT_ITEMS if session.isChecked(i)] == ["无限制"],
              "only 无限制 is checked at start")
        for item, caption in TIME_LIMIT_STEPS:
            session.chooseMenuItem("选择时间", item)
            session.waitForCaption("预设时间", caption)
            session.waitFor(f"{item!r} to carry the only check mark",
                            lambda: [i for i in TIME_LIMIT_ITEMS if session.isChecked(i)] == [item],
                            shows=lambda: [i for i in TIME_LIMIT_ITEMS if session.isChecked(i)])
        check(session.caption("计时") == "计时器", "choosing a limit does not start the clock")
        session.waitFor("the focus back in the input box", lambda: session.isFocused("输入框"))


def pressEscape(session):
    session.key("Escape")


def pressEscapeOnRadio(session):
    session.key("Tab")
    session.waitFor("the focus on 一个字", lambda: session.isFocused("一个字"))
    session.key("Escape")


def quitFromMenuWhileTiming(session):
    session.type("a")
    session.waitForCaption("计时", "0 分 1 秒")
    session.chooseMenuItem("文件", "退出")


def clickCloseBox(session):
    # The close box is the last button at the right end of openbox's title bar.
    (x, y, width, _), (_, right, top, _) = session.frameGeometry()
    session.clickAt(x + width + right - top // 2, y - top // 2)


# How the learner ends the program; each way must end it with exit code 0.
WAYS_TO_QUIT = (
    ("Esc in the input box", pressEscape),
    ("Esc on a mode radio", pressEscapeOnRadio),
    ("退出 while the clock runs", quitFromMenuWhileTiming),
    ("the close box", clickCloseBox),
)


def waysToQuit(program):
    for way, act in WAYS_TO_QUIT:
        with TrainerSession(program) as session:
            try:
                act(session)
                code = session.waitForExit()
            except StepFailed as failure:
                raise StepFailed(f"{way}: {failure}")
            check(code == 0, f"{way}: exit code {code}\n{session.programOutput()}")


def pinyinInputMethod(program):
    """Characters composed in ibus-libpinyin from the pinyin hint and committed."""
    reason = PinyinInputMethod.missingReason()
    if reason:
        raise InputMethodMissing(reason)
    inputMethod = PinyinInputMethod()
    session = None
    try:
        inputMethod.start()
        session = TrainerSession(program, inputMethod.programEnvironment())
        session.start()
        inputMethod.switchOn()
        awaitComposition(session, inputMethod)
        session.click("拼音提示")
        session.waitFor("the pinyin hint to show", lambda: session.isShowing("小写拼音"))
        session.waitFor("the focus back in the input box", lambda: session.isFocused("输入框"))

        for answer in (1, 2):
            item, keys = composeItem(session, inputMethod)
            check(session.caption("错误数") == "", f"a composition in progress is never judged: {session.caption('错误数')} {session.inputText()!r} {item}")
            check(session.inputText() == "", "a composition in progress is not content")
            session.key(*keys)
            session.waitForCaption("正确数", str(answer))
            session.waitForCaption("奖励情况", rewardLine(answer))
            session.waitForInput("")

        # A candidate other than the item is committed, judged and counted wrong.
        item = session.caption("当前字词")
        pinyin = session.caption("小写拼音")
        session.type(pinyin)
        candidates = inputMethod.candidatesFor(pinyin)
        wrongAt = next(i for i, c in enumerate(candidates) if len(c) == 1 and c != item)
        session.key(*inputMethod.pageKeysFor(wrongAt))
        session.waitForCaption("错误数", "1")
        check(session.inputText() == candidates[wrongAt], "the wrong character stays in the box")
        check(session.caption("正确数") == "2", "a wrong commit takes no flower")
    finally:
        if session:
            session.stop()
        inputMethod.stop()


def awaitComposition(session, inputMethod):
    """Waits until keys typed into the input box go to libpinyin rather than straight in.

    The engine starts on first use; until it runs, a letter lands in the box
    (one byte, too short to be judged) and is taken back with Backspace.
    """
    deadline = time.monotonic() + ENGINE_START_TIMEOUT_S
    while time.monotonic() < deadline:
        session.type(PROBE_LETTER)
        session.waitUntil(lambda: inputMethod.composition() == PROBE_LETTER or session.inputText() != "",
                          PROBE_WAIT_S)
        composing = inputMethod.composition() == PROBE_LETTER
        session.key("BackSpace")
        if composing:
            session.waitUntil(lambda: inputMethod.composition() == "", PROBE_WAIT_S)
            session.waitForInput("")
            return
        session.waitForInput("")
    raise StepFailed(f"libpinyin took no keys within {ENGINE_START_TIMEOUT_S} s")


def composeItem(session, inputMethod):
    """Types the hint's letters for an item libpinyin offers; returns the item and the keys that commit it."""
    for _ in range(INPUT_METHOD_ITEM_TRIES):
        item = session.caption("当前字词")
        pinyin = session.caption("小写拼音")
        # Without a reading, or with ü written as u (nu, lu), the letters do not lead to the item.
        if pinyin and not pinyin.startswith(("nu", "lu")):
            session.type(pinyin)
            candidates = inputMethod.candidatesFor(pinyin)
            if item in candidates:
                return item, inputMethod.pageKeysFor(candidates.index(item))
            session.key(*["BackSpace"] * len(pinyin))
            inputMethod.pump(0.2)
        session.click("换 一 个")
        # The same item may come again; a new one mostly comes at once.
        session.waitUntil(lambda: session.caption("当前字词") != item, ANOTHER_ITEM_WAIT_S)
        session.waitFor("the focus back in the input box", lambda: session.isFocused("输入框"))
    raise StepFailed(f"no item in {INPUT_METHOD_ITEM_TRIES} draws was offered by libpinyin under its hint")


SCENARIOS = {
    "answers": answersAndFigures,
    "spaces": spacesAndBackspace,
    "mode_keys": modeKeys,
    "time_limit": timeLimitMenu,
    "quit": waysToQuit,
    "input_method": pinyinInputMethod,
}


def main(argv):
    if len(argv) != 3 or argv[2] not in SCENARIOS:
        print(f"usage: {argv[0]} PROGRAM {{{','.join(SCENARIOS)}}}", file=sys.stderr)
        return 2
    program, scenario = argv[1], argv[2]
    try:
        SCENARIOS[scenario](program)
    except InputMethodMissing as missing:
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
