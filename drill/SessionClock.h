// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

class MainWindow;
class MessageBox;
struct DrillState;

// The session clock: started by the first key in the input box or by the
// restart button, it shows once a second the elapsed time, the accuracy and
// the speed, and ends the session at the chosen time limit.
class SessionClock {
public:
    SessionClock(MainWindow& window, DrillState& state, MessageBox& messageBox);

    void tick();
    void keyPressedInInput();
    void restart();

    // The menu item of a time limit, the row-th of timeLimits
    // (window/TimeLimits.h): the limit, its check mark alone, its caption.
    void chooseLimit(std::size_t row);

private:
    void showFigures();
    void timeUp();

    MainWindow& m_window;
    DrillState& m_state;
    MessageBox& m_messageBox;
};
