// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopShell.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/WindowSystem.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr auto viewerProgramName = "jianwufeihua-help";
constexpr auto helpFileSuffix = "chm";
constexpr auto deletedMark = " (deleted)"; // how Linux marks a program file replaced while it runs
constexpr auto startupIdVariable = "DESKTOP_STARTUP_ID";

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// Whether the file can be read: a regular file, or a link to one, that opens
// for reading. Opening does not wait, so that a FIFO or a device with that
// name is refused instead of holding the trainer up.
bool isReadableFile(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status { };
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    ::close(descriptor);
    return regular;
}

} // namespace

DesktopShell::DesktopShell(WindowSystem& windowSystem, QString programFolder)
    : m_windowSystem(windowSystem)
    , m_programFolder(programFolder.isEmpty() ? ::programFolder() : std::move(programFolder))
{
}

DesktopShell::~DesktopShell() { endStalledViewers(); }

void DesktopShell::openFile(const QString& path)
{
    const QFileInfo file(path);
    if (!isReadableFile(file.absoluteFilePath())) {
        qCInfo(helpLog, "%s is missing or cannot be read: nothing opens", qUtf8Printable(file.absoluteFilePath()));
        return;
    }
    if (file.suffix().compare(QLatin1String(helpFileSuffix), Qt::CaseInsensitive) == 0
        && startViewer(file.absoluteFilePath()))
        return;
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
        if (const std::int64_t pid = m_windowSystem.windowProcess(window); pid > 0 && runsViewer(pid)) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            // Ended already: whether its window is gone yet is no matter.
            std::erase(m_startedViewers, pid);
            continue;
        }
        // Some other program's window: never ours to end.
        qCInfo(helpLog, "the window titled \"%s\" is not of the trainer's help viewer: left open",
               qUtf8Printable(toQString(title)));
    }
    endStalledViewers();
}

QString DesktopShell::viewerPath() const
{
    return QDir(m_programFolder).filePath(QLatin1String(viewerProgramName));
}

// Starts the viewer on the help file; false when there is no viewer to start.
bool DesktopShell::startViewer(const QString& helpFile)
{
    const QFileInfo viewer(viewerPath());
    if (!viewer.isFile() || !viewer.isExecutable()) {
        qCInfo(helpLog, "no help viewer at %s: the desktop opens the help file",
               qUtf8Printable(viewer.filePath()));
        return false;
    }
    QProcess process;
    process.setProgram(viewer.filePath());
    process.setArguments({ helpFile });
    // A startup id as launchers make them: unique to this launch, ending in
    // the moment of the learner's command. Without that moment there is
    // none (a time of 0 would ask the window manager not to focus it).
    if (const std::uint32_t now = m_windowSystem.serverTime(); now != 0) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(startupIdVariable),
                           QStringLiteral("jianwufeihua/%1/%2-%3-%4_TIME%5")
                               .arg(QLatin1String(viewerProgramName))
                               .arg(::getpid())
                               .arg(++m_launches)
                               .arg(QSysInfo::machineHostName())
                               .arg(now));
        process.setProcessEnvironment(environment);
    }
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0) {
        qCInfo(helpLog, "the help viewer %s does not start: the desktop opens the help file",
               qUtf8Printable(viewer.filePath()));
        return false;
    }
    std::erase_if(m_startedViewers, [this](std::int64_t started) { return !runsViewer(started); });
    m_startedViewers.push_back(pid);
    return true;
}

bool DesktopShell::runsViewer(std::int64_t pid) const
{
    QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (running.endsWith(QLatin1String(deletedMark)))
        running.chop(static_cast<int>(qstrlen(deletedMark)));
    return !running.isEmpty() && running == QFileInfo(viewerPath()).canonicalFilePath();
}

// A viewer that never shows its window is stuck on its help file and would
// only burn the learner's processor.
void DesktopShell::endStalledViewers()
{
    // Without a window system to ask, no viewer can be told stuck.
    if (!m_windowSystem.available())
        return;
    std::erase_if(m_startedViewers, [this](std::int64_t pid) {
        if (!runsViewer(pid))
            return true;
        if (!m_windowSystem.windowsOfProcess(pid).empty())
            return false;
        qCInfo(helpLog, "the help viewer %lld shows no window: ended", static_cast<long long>(pid));
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        return true;
    });
}
