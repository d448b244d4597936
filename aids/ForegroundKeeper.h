// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class MainWindow;
class WindowSystem;
struct DrillState;

// Keeps the trainer in front of other programs: the keeper wins the
// foreground back with a click into the window, and the help watch lets the
// help viewer alone come in front, hiding the trainer meanwhile.
class ForegroundKeeper {
public:
    static constexpr auto helpViewerTitle = "使 用 说 明";

    ForegroundKeeper(MainWindow& window, DrillState& state, WindowSystem& windowSystem);

    void keeperTick();
    void helpWatchTick();

private:
    bool isTrainerWindow(std::uint64_t window);

    MainWindow& m_window;
    DrillState& m_state;
    WindowSystem& m_windowSystem;
};

// Lets another window come in front of the trainer (a message box, the help
// viewer): stops the keeper, then drops the window's always-on-top setting.
void pauseKeeper(MainWindow& window);
// The window on top again, then the keeper running: the end of a pause.
void resumeKeeper(MainWindow& window);
