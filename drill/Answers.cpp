// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/Answers.h"

#include "aids/DrillState.h"
#include "drill/Counts.h"
#include "drill/WordSets.h"
#include "window/MainWindow.h"
#include "window/TimerPeriods.h"

namespace {
constexpr auto space = " ";
} // namespace

Answers::Answers(MainWindow& window, DrillState& state, WordSets& wordSets)
    : m_window(window)
    , m_state(state)
    , m_wordSets(wordSets)
{
}

void Answers::rememberTrimmedInput() { m_state.lastTrimmedInput = trimText(m_window.文字输入编辑框.content()); }

void Answers::judgeInput()
{
    if (m_restoring)
        return;
    EditBoxUnit& input = m_window.文字输入编辑框;
    // A space anywhere in the box, not just at its end, brings back the whole remembered text.
    if (findText(input.content(), space) != -1) {
        // Undo the typing that brought the space.
        m_restoring = true;
        input.setContent(m_state.lastTrimmedInput);
        m_restoring = false;
        input.append(Text());
    }
    const Text answer = input.content();
    // Lengths are in bytes: with itemBytes at 2, one GBK character is judged, while an empty box
    // or a longer input is left alone.
    if (textLength(answer) != m_state.itemBytes)
        return;
    if (answer == m_window.显示文字透明标签.caption())
        answerCorrect();
    else
        answerWrong();
}

void Answers::answerCorrect()
{
    m_window.输入判断图片框.setVisible(true);
    m_window.输入判断图片框.setPicture(MainWindow::correctPicture());
    m_window.是否奖励图形按钮.setVisible(true);
    // The right answer is not counted here: this timer's first tick calls awardFlower, which
    // counts it and moves on, so the judgement stays visible until then.
    m_window.计数时钟.setPeriod(TimerPeriods::countingMs);
    m_window.奖励情况透明标签.setVisible(true);
    m_window.奖励结果图形按钮.setVisible(true);
    m_window.文字输入编辑框.setSelectionLength(-1);
}

void Answers::answerWrong()
{
    m_window.输入判断图片框.setVisible(true);
    m_window.输入判断图片框.setPicture(MainWindow::wrongPicture());
    m_window.是否奖励图形按钮.setVisible(false);
    Counts::addOne(m_window.错误数标签);
    // The next typing replaces the wrong answer.
    m_window.文字输入编辑框.setSelectionLength(-1);
}

void Answers::awardFlower()
{
    // Emptied before the next item appears, so the old answer is never compared with it.
    m_window.文字输入编辑框.setContent(Text());
    Counts::addOne(m_window.正确数标签);
    // Reads the count just raised, so addOne has to come first.
    m_window.奖励情况透明标签.setCaption(gbk("你已经得到 ") + m_window.正确数标签.caption() + gbk(" 朵小红花"));
    m_wordSets.showNextItem();
    // A period of 0 stops the timer: one flower for each right answer.
    m_window.计数时钟.setPeriod(0);
}
