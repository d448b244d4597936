// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Shell.h"

#include <QString>
#include <cstdint>
#include <vector>

class WindowSystem;

// The shell of a Linux desktop. A help file (.chm) goes to the trainer's own
// viewer when it lies beside the program, since only that viewer titles its
// window with the help file's own title; everything else goes to the
// desktop's xdg-open. A file that cannot be read opens nothing.
//
// The viewer is started as a launcher starts a program: its startup id
// carries the moment of the learner's command, so that the window manager
// brings it in front of the trainer.
class DesktopShell : public Shell {
public:
    // The viewer is looked for in programFolder (the program's own folder).
    explicit DesktopShell(WindowSystem& windowSystem, QString programFolder = QString());
    // Ends the viewers it started that never showed a window.
    ~DesktopShell() override;
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    void openFile(const QString& path) override;
    void openWebAddress(const QString& url) override;
    void endHelpViewerTitled(const Text& title) override;

private:
    QString viewerPath() const;
    bool startViewer(const QString& helpFile);
    // Whether pid still runs the viewer program (pids are reused once a
    // process has ended).
    bool runsViewer(std::int64_t pid) const;
    void endStalledViewers();

    WindowSystem& m_windowSystem;
    QString m_programFolder;
    // Viewers this shell started that may still be running.
    std::vector<std::int64_t> m_startedViewers;
    int m_launches = 0;
};
