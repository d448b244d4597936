// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class MainWindow;
class WindowSystem;
struct DrillState;

// Keeps the trainer in front of other programs: the keeper wins the
// foreground back with a click into the window, and the help watch lets the
// help viewer alone come in front, hiding the trainer meanwhile.
//
// Where the window system reports the changes of the foreground window and
// its title, a tick that leaves all as it should be lets its timer rest
// until the next report: the trainer then sleeps while nothing changes, and
// each watch still acts at the tick it would have acted at.
class ForegroundKeeper {
public:
    static constexpr auto helpViewerTitle = "使 用 说 明";

    ForegroundKeeper(MainWindow& window, DrillState& state, WindowSystem& windowSystem);
    ~ForegroundKeeper();
    ForegroundKeeper(const ForegroundKeeper&) = delete;
    ForegroundKeeper& operator=(const ForegroundKeeper&) = delete;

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
// The help watch looks again at its next tick.
void pauseKeeper(MainWindow& window);
// The window on top again, then the keeper running: the end of a pause.
void resumeKeeper(MainWindow& window);
