// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MonotonicClock.h"

#include <cstddef>
#include <cstdint>

class MainWindow;
class MessageBox;
struct DrillState;

// The session clock: started by the first key in the input box or by the
// restart button, it shows once a second the elapsed time, the accuracy and
// the speed, and ends the session at the chosen time limit. The elapsed time
// is read off a monotonic clock at each tick, so that a window too busy to
// tick loses no time.
class SessionClock {
public:
    SessionClock(MainWindow& window, DrillState& state, MessageBox& messageBox, MonotonicClock clock);

    void tick();
    void keyPressedInInput();
    void restart();

    // The menu item of a time limit, the row-th of timeLimits
    // (window/TimeLimits.h): the limit, its check mark alone, its caption.
    void chooseLimit(std::size_t row);

private:
    void showFigures();
    void timeUp();
    // Whole seconds of the session at that moment, at least one.
    int elapsedSecondsAt(std::int64_t nowMs) const;

    MainWindow& m_window;
    DrillState& m_state;
    MessageBox& m_messageBox;
    MonotonicClock m_clock;
    // When the session's time began to count.
    std::int64_t m_countedFromMs = 0;
    // When the clock's one-second rhythm last struck: its start or its last tick.
    std::int64_t m_beatMs = 0;
};
