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
    m_timer.stop();
    if (milliseconds > 0)
        m_timer.start(milliseconds);
}
