// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <functional>

// A timer of the window: ticks every period milliseconds, 0 is stopped.
// Writing the period it already has changes nothing, so the next tick stays
// where it was; any other value restarts it with a full new period. Ticks
// are queued events and never pile up. A tick may come a little early or late
// (at most 5 % of the period) so that the window's timers share wake-ups.
class TimerUnit {
public:
    explicit TimerUnit(int period = 0);

    int period() const { return m_period; }
    void setPeriod(int milliseconds);

    std::function<void()> onTick;

private:
    QTimer m_timer;
    int m_period = 0;
};
