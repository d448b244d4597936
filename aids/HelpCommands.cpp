// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/HelpCommands.h"

#include "aids/ForegroundKeeper.h"
#include "platform/EventWait.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "platform/WindowSystem.h"
#include "window/MainWindow.h"
#include "window/TimerPeriods.h"

namespace {
constexpr auto aboutFile = "内容/关于.txt";
constexpr auto aboutTitle = "关于：";
constexpr auto helpFile = "help.chm";
constexpr int viewerWaitMs = 100;
} // namespace

HelpCommands::HelpCommands(MainWindow& window, MessageBox& messageBox, Shell& shell, EventWait& wait,
                           WindowSystem& windowSystem)
    : m_window(window)
    , m_messageBox(messageBox)
    , m_shell(shell)
    , m_wait(wait)
    , m_windowSystem(windowSystem)
{
}

void HelpCommands::showAbout()
{
    pauseKeeper(m_window);
    m_window.控制帮助时钟.setPeriod(0);
    // One byte more than the box shows, so that the box marks a longer text
    // as cut; the rest of the file is never read.
    const Text about = textOfBytes(readWholeFile(QString::fromUtf8(aboutFile), MessageBox::mostShownBytes + 1));
    m_messageBox.show(about, gbk(aboutTitle));
    resumeKeeper(m_window);
    m_window.控制帮助时钟.setPeriod(TimerPeriods::helpWatchMs);
}

void HelpCommands::viewHelp()
{
    m_shell.endHelpViewerTitled(gbk(ForegroundKeeper::helpViewerTitle));
    // The help watch puts the keeper back once it sees who came in front.
    pauseKeeper(m_window);
    m_shell.openFile(QString::fromLatin1(helpFile));
    m_wait.wait(viewerWaitMs);
    if (!m_windowSystem.available() || m_windowSystem.foregroundWindow() == m_window.nativeHandle())
        return;
    const WindowSystem::WindowId viewer = m_windowSystem.foregroundWindow();
    m_windowSystem.moveWindow(viewer, QRect(QPoint(0, 0), m_windowSystem.primaryScreenSize()));
}

void HelpCommands::openWebLink() { m_shell.openWebAddress(QString::fromLatin1(shopAddress)); }
