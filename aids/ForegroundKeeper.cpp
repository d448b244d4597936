// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/ForegroundKeeper.h"

#include "aids/DrillState.h"
#include "platform/WindowSystem.h"
#include "window/MainWindow.h"
#include "window/TimerPeriods.h"

#include <unistd.h>

namespace {
// Where the keeper clicks, from the window's outer top-left corner.
constexpr int clickRight = 270;
constexpr int clickDown = 180;
} // namespace

ForegroundKeeper::ForegroundKeeper(MainWindow& window, DrillState& state, WindowSystem& windowSystem)
    : m_window(window)
    , m_state(state)
    , m_windowSystem(windowSystem)
{
    m_windowSystem.onForegroundChange = [this] {
        m_window.控制帮助时钟.wake();
        m_window.窗口置顶时钟.wake();
    };
}

ForegroundKeeper::~ForegroundKeeper() { m_windowSystem.onForegroundChange = nullptr; }

bool ForegroundKeeper::isTrainerWindow(std::uint64_t window)
{
    if (window == 0)
        return false;
    // The trainer's own message boxes count as the trainer: clicking past
    // them would leave the learner unable to answer them.
    return window == m_window.nativeHandle() || m_windowSystem.windowProcess(window) == getpid();
}

void ForegroundKeeper::keeperTick()
{
    if (!m_windowSystem.available())
        return;
    if (isTrainerWindow(m_windowSystem.foregroundWindow())) {
        // Nothing to win back until another window comes in front.
        if (m_windowSystem.reportsForegroundChanges())
            m_window.窗口置顶时钟.rest();
        return;
    }
    const WindowSystem::WindowId trainer = m_window.nativeHandle();
    m_windowSystem.bringToTop(trainer);
    const QPoint corner = m_window.outerTopLeft();
    const QPoint point(corner.x() + clickRight, corner.y() + clickDown);
    // Click only where the trainer itself shows: another program's window
    // over that point would get the click instead.
    if (m_windowSystem.pointShowsWindow(trainer, point))
        m_windowSystem.clickAt(point);
}

void ForegroundKeeper::helpWatchTick()
{
    if (!m_windowSystem.available())
        return;
    const WindowSystem::WindowId front = m_windowSystem.foregroundWindow();
    m_state.foregroundTitle = front ? m_windowSystem.windowTitle(front) : Text();
    static const Text viewerTitle = gbk(helpViewerTitle);
    if (m_state.foregroundTitle == viewerTitle) {
        m_window.setWindowVisible(false);
        m_window.窗口置顶时钟.setPeriod(0);
    } else {
        m_window.窗口置顶时钟.setPeriod(TimerPeriods::keeperMs);
        m_window.setWindowVisible(true);
        m_window.setAlwaysOnTop(true);
    }
    // All is as this tick wants it until the foreground, its title or the
    // window's always-on-top state changes, or the keeper is paused.
    if (m_windowSystem.reportsForegroundChanges())
        m_window.控制帮助时钟.rest();
}

void pauseKeeper(MainWindow& window)
{
    window.窗口置顶时钟.setPeriod(0);
    window.setAlwaysOnTop(false);
    window.控制帮助时钟.wake();
}

void resumeKeeper(MainWindow& window)
{
    window.setAlwaysOnTop(true);
    window.窗口置顶时钟.setPeriod(TimerPeriods::keeperMs);
}
