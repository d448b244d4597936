// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindow;
struct DrillState;

// The spoken prompt: while the speak check box is checked, every tick of the
// speech timer has the current item read aloud.
class SpokenPrompt {
public:
    SpokenPrompt(MainWindow& window, DrillState& state);

    void speakItem();
    // The speak check box was clicked: back to typing; a check starts the
    // speech engine if it has not started yet.
    void refocusInput();

private:
    MainWindow& m_window;
    DrillState& m_state;
};
