// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/SpokenPrompt.h"

#include "aids/DrillState.h"
#include "aids/SpeechObject.h"
#include "window/MainWindow.h"

namespace {
constexpr int promptRate = 2;
} // namespace

SpokenPrompt::SpokenPrompt(MainWindow& window, DrillState& state)
    : m_window(window)
    , m_state(state)
{
}

void SpokenPrompt::speakItem()
{
    if (!m_window.控制发音选择框.checked()) {
        // Silent until the box is checked, which wakes the timer.
        m_window.发音时钟.rest();
        return;
    }
    if (!m_state.speechVoice)
        return;
    m_state.speechVoice->setSpeakingRate(promptRate);
    m_state.speechVoice->speak(m_window.显示文字透明标签.caption());
}

void SpokenPrompt::refocusInput()
{
    m_window.文字输入编辑框.setFocus();
    m_window.发音时钟.wake();
    // The engine starts as the box is first checked, to be ready by the next tick.
    if (m_window.控制发音选择框.checked() && m_state.speechVoice)
        m_state.speechVoice->start();
}
