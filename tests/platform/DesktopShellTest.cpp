// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop shell with a recording xdg-open first on PATH, a stand-in for
// the help viewer (a copy of a small windowed program, so that it is a
// program file of its own), and real windows of other programs titled like
// the help viewer.
#include "platform/DesktopShell.h"
#include "platform/X11WindowSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Processes.h"
#include "tests/support/RealEventWaits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto helpTitle = "使 用 说 明";
// placeViewer, waitForViewerTitled and cleanup build the same path from this name. Viewers are
// thus told from other programs by their program file, since a window title alone can belong to
// either.
constexpr auto viewerName = "jianwufeihua-help";
// How long a call that should start nothing is given to start something
// anyway before the record is read.
constexpr int quietMs = 500;
// Opened after a refused address. Once it is in the record, the recording xdg-open is known to
// work, so a missing refused address means a refusal and not a broken record.
constexpr auto sentinel = "https://sentinel.example.org";

// Reads the state letter from /proc instead of probing with signal 0, because such a probe still
// succeeds for a process that has ended but was not reaped.
bool processRuns(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    // The program name stands in parentheses and may itself hold spaces or ')', so the last ')' is
    // the one that closes it. In "812 (a) b) S 1" that is index 9, and the state letter is at 11.
    // An empty read gives -1, which counts as not running.
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && line.mid(afterName + 2, 1) != "Z"; // an ended process nobody reaped yet
}

} // namespace

// Each case calls a DesktopShell made for a fresh program folder and judges it from outside: by
// the lines the recording xdg-open wrote, by the log, and by which processes run and what windows
// they show. The shell's children run on their own time, so an expected effect is polled for,
// while an effect that must not come is given quietMs before the check.
class DesktopShellTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void webAddressGoesToTheBrowserOnce_data();
    void webAddressGoesToTheBrowserOnce();
    void filesGoToTheirPrograms_data();
    void filesGoToTheirPrograms();
    void endsOnlyItsOwnViewer_data();
    void endsOnlyItsOwnViewer();
    void endsViewersThatShowNoWindow_data();
    void endsViewersThatShowNoWindow();

private:
    QStringList recorded();
    // The windows titled so and their processes.
    std::vector<std::pair<WindowSystem::WindowId, std::int64_t>> titled(const QString& title);
    // Puts the stand-in viewer beside the program; its path.
    QString placeViewer();
    // Waits for one process to run the viewer with a window titled so; its pid, or 0.
    qint64 waitForViewerTitled(const QString& title);

    // Has to last for the whole run, since PATH points into it from initTestCase on.
    QTemporaryDir m_pathDir;
    QString m_recordPath;
    std::unique_ptr<X11WindowSystem> m_windows;
    // Replaced by init, which deletes the folder before it along with the viewer in it. cleanup
    // therefore ends the viewers while their path still names a file.
    std::unique_ptr<QTemporaryDir> m_programDir;
    // Kept here and not in the test function, because a failed QVERIFY returns at once and cleanup
    // must still find these processes to end them.
    std::vector<std::unique_ptr<QProcess>> m_others;
};

void DesktopShellTest::initTestCase()
{
    QVERIFY(m_pathDir.isValid());
    m_recordPath = m_pathDir.filePath(QStringLiteral("opened"));
    const QString fake = m_pathDir.filePath(QStringLiteral("xdg-open"));
    QFile script(fake);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Appends one line per call, so a second opening shows up as a second line. The address is an
    // argument to '%s' and not the format itself, which keeps a '%' in it as it is.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(m_recordPath) + "'\n");
    // Closed before anything runs it: the text must be on disk, and Linux can refuse to execute a
    // file that is still open for writing.
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // The first match on PATH wins, so the recording script hides a real xdg-open. Child processes
    // inherit this, and the old PATH stays behind it for all other programs.
    qputenv("PATH", QFile::encodeName(m_pathDir.path()) + ':' + qgetenv("PATH"));
    m_windows = std::make_unique<X11WindowSystem>();
}

void DesktopShellTest::init()
{
    // Without this, lines of the case before would count as openings of this one. A record that
    // does not exist yet is no error.
    QFile::remove(m_recordPath);
    m_programDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_programDir->isValid());
}

// Qt Test calls this after a failed case too, so it assumes nothing about how far the case got.
void DesktopShellTest::cleanup()
{
    for (auto& other : m_others) {
        other->kill();
        // Reaps the process, so that clear() below does not destroy a QProcess whose program still
        // runs.
        other->waitForFinished();
    }
    m_others.clear();
    const QString viewer = m_programDir->filePath(QLatin1String(viewerName));
    // No QProcess here stands for these: the shell started them, or they were started detached.
    // They are found by program file instead.
    for (const qint64 pid : processesRunning(viewer))
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    // SIGKILL takes effect after kill() has returned, hence the polling.
    QTRY_VERIFY(processesRunning(viewer).empty());
    // The next case starts on a desktop without the windows of this one.
    QTRY_VERIFY(titled(QString::fromUtf8(helpTitle)).empty());
}

// Gives an empty list while there is no record, so "nothing was opened" and "not opened yet" look
// alike. Callers expecting nothing must wait first.
QStringList DesktopShellTest::recorded()
{
    QFile record(m_recordPath);
    if (!record.open(QIODevice::ReadOnly))
        return {};
    // The newline ending the last line would otherwise add an empty entry: "a\n" splits into "a"
    // and "".
    return QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::vector<std::pair<WindowSystem::WindowId, std::int64_t>> DesktopShellTest::titled(const QString& title)
{
    std::vector<std::pair<WindowSystem::WindowId, std::int64_t>> found;
    for (const auto window : m_windows->windowsTitled(toText(title)))
        found.emplace_back(window, m_windows->windowProcess(window));
    return found;
}

QString DesktopShellTest::placeViewer()
{
    const QString viewer = m_programDir->filePath(QLatin1String(viewerName));
    // QFile::copy does not overwrite, so a second call keeps the viewer that is there. The copy
    // takes over the permissions of its source and can be run.
    if (!QFile::exists(viewer))
        QFile::copy(QStringLiteral(TITLED_WINDOW_PROGRAM), viewer);
    return viewer;
}

qint64 DesktopShellTest::waitForViewerTitled(const QString& title)
{
    const QString viewer = m_programDir->filePath(QLatin1String(viewerName));
    qint64 found = 0;
    // The result can be dropped, as found stays 0 on a timeout.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            const auto running = processesRunning(viewer);
            // Both conditions are needed: another program may have a window of this title, and a
            // viewer may be running before its window is up.
            for (const auto& [window, pid] : titled(title))
                if (std::find(running.begin(), running.end(), pid) != running.end())
                    found = pid;
            return found != 0;
        },
        realEventWaitMs));
    return found;
}

void DesktopShellTest::webAddressGoesToTheBrowserOnce_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened"); // empty: refused

    QTest::newRow("https") << QStringLiteral("https://www.example.com")
                           << QStringLiteral("https://www.example.com");
    QTest::newRow("http") << QStringLiteral("http://www.example.com") << QStringLiteral("http://www.example.com");
    // The scheme is accepted in either case, and what reaches the browser is the address with the
    // scheme in small letters.
    QTest::newRow("capital scheme") << QStringLiteral("HTTPS://www.example.com")
                                    << QStringLiteral("https://www.example.com");
    QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd") << QString();
    QTest::newRow("a script") << QStringLiteral("javascript:alert(1)") << QString();
    QTest::newRow("another scheme") << QStringLiteral("ftp://www.example.com") << QString();
    QTest::newRow("no scheme") << QStringLiteral("www.example.com") << QString();
    QTest::newRow("no host") << QStringLiteral("https://") << QString();
    QTest::newRow("nothing") << QString() << QString();
    QTest::newRow("a space in the host") << QStringLiteral("https://www.exa mple.com") << QString();
}

void DesktopShellTest::webAddressGoesToTheBrowserOnce()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    DesktopShell shell(*m_windows, m_programDir->path());

    const LogCapture log;
    shell.openWebAddress(address);
    if (!opened.isEmpty()) {
        QTRY_COMPARE(recorded(), QStringList { opened });
        // The comparison above passes as soon as one line is there. Waiting and comparing again
        // catches a second opening that comes later.
        QTest::qWait(quietMs);
        QCOMPARE(recorded(), QStringList { opened });
        QCOMPARE(log.of("jianwufeihua.web"), QStringList());
        return;
    }
    // The web log says which address was refused.
    const QStringList lines = log.of("jianwufeihua.web");
    // The quotes matter for the empty address: the text sought is then "\"\"", whereas an empty
    // text would be found in any line.
    QVERIFY2(lines.size() == 1 && lines[0].contains(QStringLiteral("\"%1\"").arg(address)),
             qPrintable(lines.join(u'\n')));
    shell.openWebAddress(QString::fromLatin1(sentinel));
    QTRY_VERIFY(recorded().contains(QLatin1String(sentinel)));
    QTest::qWait(quietMs);
    // Had the refused address been opened as well, there would be two lines here.
    QCOMPARE(recorded(), QStringList { QLatin1String(sentinel) });
}

void DesktopShellTest::filesGoToTheirPrograms_data()
{
    // What lies at the path the shell is given: a file, a link to one, a
    // folder, a FIFO (which would hold up whoever opened it for reading), a
    // file its mode forbids reading, or nothing.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("viewerBeside");
    QTest::addColumn<QString>("openedBy"); // "viewer", "xdg-open" or nothing
    QTest::addColumn<QString>("logged"); // in the help log; empty: nothing

    const QString help = QStringLiteral("使 用 说 明.chm");
    const QString viewer = QStringLiteral("viewer");
    const QString desktop = QStringLiteral("xdg-open");
    QTest::newRow("help file, viewer beside the program") << help << "file" << true << viewer << QString();
    QTest::newRow("help file in capitals")
        << QStringLiteral("使 用 说 明.CHM") << "file" << true << viewer << QString();
    QTest::newRow("a link to a help file") << help << "link" << true << viewer << QString();
    // The desktop is the fallback for a help file, and taking it is logged although the file does
    // open.
    QTest::newRow("help file, no viewer beside")
        << help << "file" << false << desktop << QStringLiteral("no help viewer");
    // The viewer is there but is not used: the file name's ending decides who gets the file.
    QTest::newRow("another file") << QStringLiteral("关于.txt") << "file" << true << desktop << QString();
    QTest::newRow("no help file") << help << "missing" << true << QString() << QStringLiteral("cannot be read");
    // The one line expected is about the file and not about the viewer, so an unreadable file must
    // be refused without the fallback being tried or logged.
    QTest::newRow("no help file, no viewer beside")
        << help << "missing" << false << QString() << QStringLiteral("cannot be read");
    QTest::newRow("a folder named like a help file")
        << help << "folder" << true << QString() << QStringLiteral("cannot be read");
    QTest::newRow("a FIFO named like a help file")
        << help << "fifo" << true << QString() << QStringLiteral("cannot be read");
    QTest::newRow("a link to nothing") << help << "dangling link" << true << QString()
                                       << QStringLiteral("cannot be read");
    QTest::newRow("help file its mode forbids reading")
        << help << "unreadable" << true << QString() << QStringLiteral("cannot be read");
    QTest::newRow("another file that is missing")
        << QStringLiteral("关于.txt") << "missing" << true << QString() << QStringLiteral("cannot be read");
}

void DesktopShellTest::filesGoToTheirPrograms()
{
    QFETCH(QString, fileName);
    QFETCH(QString, kind);
    QFETCH(bool, viewerBeside);
    QFETCH(QString, openedBy);
    QFETCH(QString, logged);
    // Permission bits do not stop root from reading, so the refusal this row expects could not
    // happen.
    if (kind == QLatin1String("unreadable") && ::geteuid() == 0)
        QSKIP("root reads every file whatever its mode");
    if (viewerBeside)
        placeViewer();
    QTemporaryDir files;
    const QString path = files.filePath(fileName);
    const QString elsewhere = files.filePath(QStringLiteral("elsewhere"));
    if (kind == QLatin1String("file") || kind == QLatin1String("unreadable") || kind == QLatin1String("link")) {
        // For a link the content goes to the target, and path itself is made a link below. The
        // file is closed at the end of this block, before the shell looks at it.
        QFile file(kind == QLatin1String("link") ? elsewhere : path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ITSF");
    }
    // For the dangling link nothing was written to elsewhere; a symbolic link can be made all the
    // same.
    if (kind == QLatin1String("link") || kind == QLatin1String("dangling link"))
        QVERIFY(QFile::link(elsewhere, path));
    if (kind == QLatin1String("unreadable"))
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(files.path()).mkdir(fileName));
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    DesktopShell shell(*m_windows, m_programDir->path());

    const LogCapture log;
    shell.openFile(path);
    // Read with no wait, so openFile has to log its refusal or fallback before it returns.
    const QStringList lines = log.of("jianwufeihua.help");
    if (logged.isEmpty())
        QCOMPARE(lines, QStringList());
    else
        QVERIFY2(lines.size() == 1 && lines[0].contains(logged), qPrintable(lines.join(u'\n')));

    if (openedBy == QLatin1String("xdg-open")) {
        QTRY_COMPARE(recorded().size(), 1);
        // Accepts a plain path as well as a file: address, in which the Chinese name would be
        // percent-encoded.
        QCOMPARE(QUrl::fromUserInput(recorded().front()).toLocalFile(), path);
        return;
    }
    if (openedBy.isEmpty()) {
        QTest::qWait(quietMs);
        QCOMPARE(recorded(), QStringList());
        QVERIFY(processesRunning(m_programDir->filePath(QLatin1String(viewerName))).empty());
        return;
    }
    // The viewer titles its window after the file name without its last ending, so "使 用 说 明.CHM"
    // is awaited as "使 用 说 明".
    const qint64 viewer = waitForViewerTitled(QFileInfo(fileName).completeBaseName());
    QVERIFY2(viewer, "no viewer came up");
    QCOMPARE(recorded(), QStringList());
    // Started as a launcher starts a program: a startup id ending in the
    // moment of the command, in the window system's own clock.
    const QByteArray startupId = environmentOf(viewer, "DESKTOP_STARTUP_ID");
    const qsizetype mark = startupId.lastIndexOf("_TIME");
    QVERIFY2(mark > 0, startupId.constData());
    bool isNumber = false;
    // Skips the five characters of "_TIME": in "x_TIME12" the mark is at 1 and the digits start at
    // 6. toUInt fails on trailing text and on values beyond 32 bits.
    const quint32 launched = startupId.mid(mark + 5).toUInt(&isNumber);
    QVERIFY2(isNumber && launched > 0, startupId.constData());
    // Asked for after the viewer came up, so the moment of launch must lie before it, and by no
    // more than the waits of this case allow.
    const quint32 now = m_windows->serverTime();
    QVERIFY(launched <= now);
    QVERIFY(now - launched < static_cast<quint32>(realEventWaitMs + quietMs));
}

void DesktopShellTest::endsOnlyItsOwnViewer_data()
{
    // The shell's viewer, a viewer an earlier run started and another
    // program are given titles; an empty title means that window is not there.
    QTest::addColumn<QString>("viewerTitle");
    QTest::addColumn<QString>("earlierViewerTitle");
    QTest::addColumn<QString>("otherTitle");
    QTest::addColumn<bool>("viewersEnd");

    const QString help = QString::fromUtf8(helpTitle);
    const QString none;
    QTest::newRow("the viewer it started") << help << none << none << true;
    QTest::newRow("the viewer beside another program's window of that title") << help << none << help << true;
    QTest::newRow("a viewer an earlier run left open") << none << help << none << true;
    QTest::newRow("both viewers beside another program's window") << help << help << help << true;
    // No viewer is started in this row. It checks that the other program survives and that the log
    // mentions it.
    QTest::newRow("only another program's window of that title") << none << none << help << false;
    QTest::newRow("the viewer titled otherwise") << QStringLiteral("帮助") << none << help << false;
    // Titles must match exactly; the spaces are part of the title.
    QTest::newRow("the viewer's title without spaces") << QStringLiteral("使用说明") << none << none << false;
    QTest::newRow("an earlier viewer titled otherwise") << none << QStringLiteral("帮助") << help << false;
}

void DesktopShellTest::endsOnlyItsOwnViewer()
{
    QFETCH(QString, viewerTitle);
    QFETCH(QString, earlierViewerTitle);
    QFETCH(QString, otherTitle);
    QFETCH(bool, viewersEnd);
    QVERIFY(m_windows->available());
    const QString viewerProgram = placeViewer();
    DesktopShell shell(*m_windows, m_programDir->path());

    std::vector<qint64> viewers;
    if (!viewerTitle.isEmpty()) {
        const QString file = m_programDir->filePath(viewerTitle + QStringLiteral(".chm"));
        // Creates an empty file; the temporary QFile closes it at the end of the statement. Its
        // name is what gives the viewer its title.
        QFile(file).open(QIODevice::WriteOnly);
        shell.openFile(file);
        viewers.push_back(waitForViewerTitled(viewerTitle));
        QVERIFY(viewers.back());
    }
    if (!earlierViewerTitle.isEmpty()) {
        // Started by another shell, since gone.
        qint64 pid = 0;
        // This shell never learns of the process, so it can end it only by recognising the program
        // file and the title.
        QVERIFY(QProcess::startDetached(viewerProgram, { earlierViewerTitle }, QString(), &pid));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto windows = titled(earlierViewerTitle);
                return std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.second == pid; });
            }(),
            realEventWaitMs);
        viewers.push_back(pid);
    }
    std::int64_t otherPid = 0;
    if (!otherTitle.isEmpty()) {
        auto other = std::make_unique<QProcess>();
        // Runs the original program and not the copy beside the trainer, so the title can be the
        // same while the program file differs.
        other->start(QStringLiteral(TITLED_WINDOW_PROGRAM), { otherTitle });
        QVERIFY(other->waitForStarted());
        otherPid = other->processId();
        // Handed over before the wait below, so that cleanup ends the process even if its window
        // never comes.
        m_others.push_back(std::move(other));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const auto& [window, pid] : titled(otherTitle))
                    if (pid == otherPid)
                        return true;
                return false;
            }(),
            realEventWaitMs);
    }

    // Made after the programs are up, so that the line count below concerns the ending alone.
    const LogCapture log;
    shell.endHelpViewerTitled(gbk(helpTitle));
    // Another program's window of that title is left open, and the help log says so.
    const QStringList lines = log.of("jianwufeihua.help");
    // Ending a viewer is not logged here: with no other program's window of that title, the log
    // must stay empty.
    QVERIFY2(lines.size() == (otherTitle == QString::fromUtf8(helpTitle) ? 1 : 0), qPrintable(lines.join(u'\n')));

    for (const qint64 viewer : viewers) {
        if (viewersEnd) {
            QTRY_VERIFY(!processRuns(viewer));
        } else {
            // Survival cannot be polled for, as the check would pass at once; the viewer gets time
            // to end first.
            QTest::qWait(quietMs);
            QVERIFY(processRuns(viewer));
        }
    }
    if (otherPid) {
        // The wait also runs the event loop, through which QProcess learns that its program has
        // ended. Without it, state() could still say Running.
        QTest::qWait(quietMs);
        QCOMPARE(m_others.back()->state(), QProcess::Running);
        QVERIFY(processRuns(otherPid));
    }
}

void DesktopShellTest::endsViewersThatShowNoWindow_data()
{
    // A viewer stuck before its window, and one that shows its window, both
    // started by the shell; then the next "查看帮助" or the trainer's end.
    QTest::addColumn<bool>("atExit");
    QTest::newRow("on the next view of the help") << false;
    QTest::newRow("at exit") << true;
}

void DesktopShellTest::endsViewersThatShowNoWindow()
{
    QFETCH(bool, atExit);
    placeViewer();
    const QString shown = m_programDir->filePath(QStringLiteral("帮助.chm"));
    const QString stuck = m_programDir->filePath(QStringLiteral(".chm")); // the stand-in shows no window for it
    for (const QString& file : { shown, stuck })
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
    const QString viewer = m_programDir->filePath(QLatin1String(viewerName));
    // Held by pointer so that the case can destroy the shell midway, which is how the trainer's
    // end is played.
    auto shell = std::make_unique<DesktopShell>(*m_windows, m_programDir->path());

    shell->openFile(shown);
    // The viewer with a window comes first and its pid is noted; the stuck one has no title to
    // find it by and is recognised as the other pid.
    const qint64 shownPid = waitForViewerTitled(QStringLiteral("帮助"));
    QVERIFY(shownPid);
    shell->openFile(stuck);
    qint64 stuckPid = 0;
    QTRY_VERIFY([&] {
        for (const qint64 pid : processesRunning(viewer))
            if (pid != shownPid)
                stuckPid = pid;
        return stuckPid != 0;
    }());
    QTest::qWait(quietMs); // time enough to show a window, had it one
    QVERIFY(processRuns(stuckPid));

    const LogCapture log;
    if (atExit)
        shell.reset();
    else
        shell->endHelpViewerTitled(gbk(helpTitle));

    // Exactly one line in both cases: the viewer showing "帮助" does not have the title asked for,
    // so it is neither ended nor mentioned.
    QCOMPARE(log.of("jianwufeihua.help"),
             QStringList {
                 QStringLiteral("jianwufeihua.help: the help viewer %1 shows no window: ended").arg(stuckPid) });
    QTRY_VERIFY(!processRuns(stuckPid));
    // Checked after the stuck viewer is gone, when the shell's work has visibly taken effect.
    // cleanup ends this one.
    QVERIFY(processRuns(shownPid));
}

QTEST_MAIN(DesktopShellTest)
#include "DesktopShellTest.moc"
