// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/SessionClock.h"

#include "aids/DrillState.h"
#include "aids/ForegroundKeeper.h"
#include "drill/Counts.h"
#include "drill/Figures.h"
#include "platform/MessageBox.h"
#include "window/MainWindow.h"
#include "window/TimeLimits.h"
#include "window/TimerPeriods.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {
constexpr double msPerSecond = 1000.0;
// Whole minutes and seconds of a session beyond this would overflow the counters.
constexpr double longestSessionSeconds = INT_MAX / 60 * 60;
constexpr auto timeUpText = "时间到了！";
constexpr auto timeUpTitle = "注意：";
} // namespace

SessionClock::SessionClock(MainWindow& window, DrillState& state, MessageBox& messageBox, MonotonicClock clock)
    : m_window(window)
    , m_state(state)
    , m_messageBox(messageBox)
    , m_clock(std::move(clock))
{
}

void SessionClock::tick()
{
    m_beatMs = m_clock();
    const int before = m_state.elapsedMinutes * 60 + m_state.elapsedSeconds;
    const int elapsed = elapsedSecondsAt(m_beatMs);
    m_state.elapsedMinutes = elapsed / 60;
    m_state.elapsedSeconds = elapsed % 60;
    showFigures();
    // The tick that first reaches or passes the limit ends the session; a
    // limit chosen when the session had already reached it never does.
    if (before < m_state.timeLimitSeconds && elapsed >= m_state.timeLimitSeconds)
        timeUp();
}

int SessionClock::elapsedSecondsAt(std::int64_t nowMs) const
{
    // To the nearest second: a tick a little early or late still counts its
    // own second. The first tick counts one second, however early it comes.
    const double seconds = std::round(static_cast<double>(nowMs - m_countedFromMs) / msPerSecond);
    return static_cast<int>(std::clamp(seconds, 1.0, longestSessionSeconds));
}

void SessionClock::showFigures()
{
    m_window.计时标签.setCaption(Figures::elapsedTime(m_state.elapsedMinutes, m_state.elapsedSeconds));
    m_window.正确率数标签.setCaption(
        Figures::accuracy(Counts::read(m_window.正确数标签), Counts::read(m_window.错误数标签)));
    m_window.速度数标签.setCaption(
        Figures::speed(Counts::read(m_window.正确数标签), m_state.elapsedMinutes, m_state.elapsedSeconds));
}

void SessionClock::timeUp()
{
    m_window.计时时钟.setPeriod(0);
    pauseKeeper(m_window);
    m_messageBox.show(gbk(timeUpText), gbk(timeUpTitle));
    resumeKeeper(m_window);
    m_state.elapsedMinutes = 0;
    m_state.elapsedSeconds = 0;
}

void SessionClock::keyPressedInInput()
{
    if (m_window.计时时钟.period() == 0) {
        m_window.计时时钟.setPeriod(TimerPeriods::sessionClockMs);
        m_countedFromMs = m_beatMs = m_clock();
    }
}

void SessionClock::restart()
{
    for (LabelUnit* label : { &m_window.正确数标签, &m_window.错误数标签, &m_window.正确率数标签,
                              &m_window.速度数标签, &m_window.计时标签 })
        label->setCaption(Text());
    m_window.文字输入编辑框.setContent(Text());
    // A clock already running keeps its rhythm, so the new session counts
    // from its last tick; a stopped one starts now.
    if (m_window.计时时钟.period() == 0)
        m_beatMs = m_clock();
    m_countedFromMs = m_beatMs;
    m_window.计时时钟.setPeriod(TimerPeriods::sessionClockMs);
    m_state.elapsedMinutes = 0;
    m_state.elapsedSeconds = 0;
    m_window.计时标签.setCaption(Figures::elapsedTime(0, 0));
    m_window.文字输入编辑框.setFocus();
}

void SessionClock::chooseLimit(std::size_t row)
{
    const TimeLimit& limit = timeLimits[row];
    m_state.timeLimitSeconds = limit.seconds;
    // Every item of the menu, in its order: only the chosen one keeps its mark.
    for (std::size_t each = 0; each < m_window.时间限制菜单项.size(); ++each)
        m_window.时间限制菜单项[each]->setChecked(each == row);
    m_window.显示预设时间透明标签.setCaption(gbk(limit.caption));
}
