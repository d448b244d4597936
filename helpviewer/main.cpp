// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: shows a compiled help file (.chm) in a window titled
// with the help file's own title, over the whole screen.
//   jianwufeihua-help FILE.chm
// A file it cannot read ends it with exit code 1 and one line on standard
// error, silently for the learner; so does a window that has not come up
// within a few seconds, whatever held it up.
// To the desktop it is a window of the trainer's: the same window class and
// desktop entry (jianwufeihua.desktop), and the trainer's icon.
#include "helpviewer/ChmFile.h"
#include "helpviewer/HelpWindow.h"
#include "helpviewer/LaunchTime.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int failureExitCode = 1;
// The class in WM_CLASS and the desktop entry's name: the trainer's.
constexpr auto trainerName = "jianwufeihua";
// The trial run of a help file takes at most 5 s, the rest a moment.
constexpr unsigned showDeadlineSeconds = 10;
constexpr char lateMessage[] = "jianwufeihua-help: no window within the time allowed, giving up\n";

// Runs on the alarm, whatever the program was doing: only calls that are safe
// inside a signal handler.
void giveUp(int)
{
    const ssize_t ignored = ::write(STDERR_FILENO, lateMessage, sizeof lateMessage - 1);
    static_cast<void>(ignored);
    ::_exit(failureExitCode);
}

// The trainer's icon, from the icon theme where it is installed, else in the
// sizes the viewer carries.
QIcon trainerIcon()
{
    QIcon carried;
    for (QDirIterator it(QStringLiteral(":/icons"), QDirIterator::Subdirectories); it.hasNext();)
        if (const QString file = it.next(); file.endsWith(QLatin1String(".png")))
            carried.addFile(file);
    return QIcon::fromTheme(QString::fromLatin1(trainerName), carried);
}

} // namespace

int main(int argc, char* argv[])
{
    struct sigaction late { };
    late.sa_handler = giveUp;
    ::sigaction(SIGALRM, &late, nullptr);
    ::alarm(showDeadlineSeconds);
    const auto launchTime = LaunchTime::fromEnvironment();

    QApplication app(argc, argv);
    // The instance in WM_CLASS stays the program's own name, jianwufeihua-help.
    QApplication::setApplicationName(QString::fromLatin1(trainerName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(trainerName));
    QApplication::setWindowIcon(trainerIcon());
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: jianwufeihua-help FILE.chm\n", stderr);
        return failureExitCode;
    }
    const QString path = arguments.at(1);
    ChmFile file;
    if (!file.open(path)) {
        std::fprintf(stderr, "jianwufeihua-help: cannot open the help file %s\n",
                     qPrintable(QFileInfo(path).absoluteFilePath()));
        return failureExitCode;
    }
    HelpWindow window(std::move(file), QFileInfo(path).fileName());
    QObject::connect(&window, &HelpWindow::firstShown, [&window, launchTime] {
        ::alarm(0);
        if (launchTime)
            LaunchTime::askToActivate(*window.windowHandle(), *launchTime);
    });
    if (launchTime)
        LaunchTime::giveToWindow(*window.windowHandle(), *launchTime);
    window.show();
    return QApplication::exec();
}
