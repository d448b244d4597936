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
// desktop's xdg-open.
class DesktopShell : public Shell {
public:
    // The viewer is looked for in programFolder (the program's own folder).
    explicit DesktopShell(WindowSystem& windowSystem, QString programFolder = QString());

    void openFile(const QString& path) override;
    void openWebAddress(const QString& url) override;
    void endHelpViewerTitled(const Text& title) override;

private:
    QString viewerPath() const;
    // Whether pid still runs the viewer program (pids are reused once a
    // process has ended).
    bool runsViewer(std::int64_t pid) const;

    WindowSystem& m_windowSystem;
    QString m_programFolder;
    std::vector<std::int64_t> m_startedViewers;
};
