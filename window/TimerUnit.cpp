// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TimerUnit.h"

TimerUnit::TimerUnit(int period)
{
    m_timer.setTimerType(Qt::PreciseTimer);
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
