// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

class MainWindow;
class MenuItemUnit;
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

    void chooseFiveMinutes();
    void chooseTenMinutes();
    void chooseTwentyMinutes();
    void chooseThirtyMinutes();
    void chooseNoLimit();

private:
    void showFigures();
    void chooseLimit(int seconds, MenuItemUnit& item, const char* caption);
    void timeUp();

    MainWindow& m_window;
    DrillState& m_state;
    MessageBox& m_messageBox;
};
