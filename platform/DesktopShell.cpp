// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopShell.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/WindowSystem.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <utility>

namespace {

constexpr auto viewerProgramName = "jianwufeihua-help";
constexpr auto helpFileSuffix = "chm";
constexpr auto deletedMark = " (deleted)"; // how Linux marks a program file replaced while it runs

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace

DesktopShell::DesktopShell(WindowSystem& windowSystem, QString programFolder)
    : m_windowSystem(windowSystem)
    , m_programFolder(programFolder.isEmpty() ? ::programFolder() : std::move(programFolder))
{
}

void DesktopShell::openFile(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo viewer(viewerPath());
    const bool helpFile = file.suffix().compare(QLatin1String(helpFileSuffix), Qt::CaseInsensitive) == 0;
    if (helpFile && viewer.isFile() && viewer.isExecutable()) {
        std::erase_if(m_startedViewers, [this](std::int64_t pid) { return !runsViewer(pid); });
        qint64 pid = 0;
        if (QProcess::startDetached(viewer.filePath(), { file.absoluteFilePath() }, QString(), &pid) && pid > 0) {
            m_startedViewers.push_back(pid);
            return;
        }
        qCInfo(helpLog, "the help viewer %s does not start: the desktop opens the help file",
               qUtf8Printable(viewer.filePath()));
    } else if (helpFile) {
        qCInfo(helpLog, "no help viewer at %s: the desktop opens the help file",
               qUtf8Printable(viewer.filePath()));
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        qCInfo(helpLog, "the desktop cannot open %s", qUtf8Printable(file.absoluteFilePath()));
}

void DesktopShell::openWebAddress(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(address)) {
        qCInfo(webLog, "\"%s\" is no http or https address with a host: not opened", qUtf8Printable(url));
        return;
    }
    if (!QDesktopServices::openUrl(address))
        qCInfo(webLog, "the desktop cannot open %s", qUtf8Printable(address.toString()));
}

void DesktopShell::endHelpViewerTitled(const Text& title)
{
    for (const WindowSystem::WindowId window : m_windowSystem.windowsTitled(title)) {
        const std::int64_t pid = m_windowSystem.windowProcess(window);
        const auto started = std::find(m_startedViewers.begin(), m_startedViewers.end(), pid);
        if (pid <= 0 || started == m_startedViewers.end()) {
            // Some other program's window: never ours to end.
            qCInfo(helpLog, "the window titled \"%s\" is not of a viewer the trainer started: left open",
                   qUtf8Printable(toQString(title)));
            continue;
        }
        if (runsViewer(pid))
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        m_startedViewers.erase(started);
    }
}

QString DesktopShell::viewerPath() const
{
    return QDir(m_programFolder).filePath(QLatin1String(viewerProgramName));
}

bool DesktopShell::runsViewer(std::int64_t pid) const
{
    QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (running.endsWith(QLatin1String(deletedMark)))
        running.chop(static_cast<int>(qstrlen(deletedMark)));
    return !running.isEmpty() && running == QFileInfo(viewerPath()).canonicalFilePath();
}
