// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TimerUnit.h"

TimerUnit::TimerUnit(int period)
{
    // The window's timers wake the program together: a coarse timer may tick
    // up to 5 % of its period early or late, which lets Qt put the ticks of
    // the help watch, the keeper, the clock and the spoken prompt on the same
    // wake-ups. Each period holds on average; Qt keeps a period of 20 ms or
    // less (the counting tick's 1 ms) exact.
    m_timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_catchingUp) {
            m_catchingUp = false;
            m_timer.start(m_period);
        }
        if (onTick)
            onTick();
    });
    setPeriod(period);
}

void TimerUnit::setPeriod(int milliseconds)
{
    if (milliseconds < 0)
        milliseconds = 0;
    if (milliseconds == m_period)
        return;
    m_period = milliseconds;
    m_resting = false;
    m_catchingUp = false;
    m_timer.stop();
    if (milliseconds > 0) {
        m_since.start();
        m_timer.start(milliseconds);
    }
}

void TimerUnit::rest()
{
    if (m_period == 0 || m_resting)
        return;
    m_resting = true;
    m_catchingUp = false;
    m_timer.stop();
}

void TimerUnit::wake()
{
    if (!m_resting)
        return;
    m_resting = false;
    const qint64 intoPeriod = m_since.elapsed() % m_period;
    m_catchingUp = true;
    m_timer.start(static_cast<int>(m_period - intoPeriod));
}
