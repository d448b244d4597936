// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// A timer of the window: ticks every period milliseconds, 0 is stopped.
// Writing the period it already has changes nothing, so the next tick stays
// where it was; any other value restarts it with a full new period. Ticks
// are queued events and never pile up. A tick may come a little early or late
// (at most 5 % of the period) so that the window's timers share wake-ups.
//
// A tick that finds nothing to do, and knows which event will give it
// something, may let the timer rest: it skips its ticks, and the program
// sleeps, until wake(). Woken, it ticks again at the next tick it would have
// had had it never rested, so the handlers see the same moments as before,
// less the ticks that would have changed nothing. The period stays what it
// was throughout, for every caller that reads or writes it.
class TimerUnit {
public:
    explicit TimerUnit(int period = 0);

    int period() const { return m_period; }
    void setPeriod(int milliseconds);

    // Skips the ticks to come until wake() or a new period.
    void rest();
    // Ends a rest: the next tick comes when it would have come. Nothing
    // while the timer runs or is stopped.
    void wake();
    bool resting() const { return m_resting; }
    // How long until the next tick, in milliseconds; -1 while stopped or resting.
    int remainingMs() const { return m_timer.remainingTime(); }

    std::function<void()> onTick;

private:
    QTimer m_timer;
    int m_period = 0;
    bool m_resting = false;
    // Since the period began: the ticks fall on its multiples.
    QElapsedTimer m_since;
    // The timer runs towards the first tick after a rest, not a full period.
    bool m_catchingUp = false;
};
