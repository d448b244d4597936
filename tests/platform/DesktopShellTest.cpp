// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop shell with a recording xdg-open first on PATH, and with real
// windows of other programs titled like the help viewer.
#include "platform/DesktopShell.h"
#include "platform/X11WindowSystem.h"
#include "tests/support/LogCapture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

constexpr auto helpTitle = "使 用 说 明";
constexpr auto viewerName = "jianwufeihua-help";
constexpr int startTimeoutMs = 10000;
// How long a call that should start nothing is given to start something
// anyway before the record is read.
constexpr int quietMs = 500;
constexpr auto sentinel = "https://sentinel.example.org";

bool processRuns(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = status.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && line.mid(afterName + 2, 1) != "Z"; // an ended process nobody reaped yet
}

} // namespace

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

private:
    QStringList recorded();
    // The windows titled so and their processes.
    std::vector<std::pair<WindowSystem::WindowId, std::int64_t>> titled(const QString& title);

    QTemporaryDir m_pathDir;
    QString m_recordPath;
    std::unique_ptr<X11WindowSystem> m_windows;
    std::unique_ptr<QTemporaryDir> m_programDir;
    std::vector<std::unique_ptr<QProcess>> m_others;
    std::vector<std::int64_t> m_viewers;
};

void DesktopShellTest::initTestCase()
{
    QVERIFY(m_pathDir.isValid());
    m_recordPath = m_pathDir.filePath(QStringLiteral("opened"));
    const QString fake = m_pathDir.filePath(QStringLiteral("xdg-open"));
    QFile script(fake);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(m_recordPath) + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("PATH", QFile::encodeName(m_pathDir.path()) + ':' + qgetenv("PATH"));
    m_windows = std::make_unique<X11WindowSystem>();
}

void DesktopShellTest::init()
{
    QFile::remove(m_recordPath);
    m_programDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_programDir->isValid());
}

void DesktopShellTest::cleanup()
{
    for (auto& other : m_others) {
        other->kill();
        other->waitForFinished();
    }
    m_others.clear();
    for (const std::int64_t pid : m_viewers) {
        if (processRuns(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    m_viewers.clear();
}

QStringList DesktopShellTest::recorded()
{
    QFile record(m_recordPath);
    if (!record.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::vector<std::pair<WindowSystem::WindowId, std::int64_t>> DesktopShellTest::titled(const QString& title)
{
    std::vector<std::pair<WindowSystem::WindowId, std::int64_t>> found;
    for (const auto window : m_windows->windowsTitled(toText(title)))
        found.emplace_back(window, m_windows->windowProcess(window));
    return found;
}

void DesktopShellTest::webAddressGoesToTheBrowserOnce_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened"); // empty: refused

    QTest::newRow("https") << QStringLiteral("https://www.example.com")
                           << QStringLiteral("https://www.example.com");
    QTest::newRow("http") << QStringLiteral("http://www.example.com") << QStringLiteral("http://www.example.com");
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
        QTest::qWait(quietMs);
        QCOMPARE(recorded(), QStringList { opened });
        QCOMPARE(log.of("jianwufeihua.web"), QStringList());
        return;
    }
    // The web log says which address was refused.
    const QStringList lines = log.of("jianwufeihua.web");
    QVERIFY2(lines.size() == 1 && lines[0].contains(QStringLiteral("\"%1\"").arg(address)),
             qPrintable(lines.join(u'\n')));
    shell.openWebAddress(QString::fromLatin1(sentinel));
    QTRY_VERIFY(recorded().contains(QLatin1String(sentinel)));
    QTest::qWait(quietMs);
    QCOMPARE(recorded(), QStringList { QLatin1String(sentinel) });
}

void DesktopShellTest::filesGoToTheirPrograms_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("viewerBeside");
    QTest::addColumn<bool>("expectViewer");
    QTest::addColumn<QString>("logged"); // in the help log; empty: nothing

    QTest::newRow("help file, viewer beside the program")
        << QStringLiteral("使 用 说 明.chm") << true << true << QString();
    QTest::newRow("help file in capitals") << QStringLiteral("使 用 说 明.CHM") << true << true << QString();
    QTest::newRow("help file, no viewer beside")
        << QStringLiteral("使 用 说 明.chm") << false << false << QStringLiteral("no help viewer");
    QTest::newRow("another file") << QStringLiteral("关于.txt") << true << false << QString();
}

void DesktopShellTest::filesGoToTheirPrograms()
{
    QFETCH(QString, fileName);
    QFETCH(bool, viewerBeside);
    QFETCH(bool, expectViewer);
    QFETCH(QString, logged);
    if (viewerBeside)
        QVERIFY(
            QFile::link(QStringLiteral(TITLED_WINDOW_PROGRAM), m_programDir->filePath(QLatin1String(viewerName))));
    QTemporaryDir files;
    const QString path = files.filePath(fileName);
    DesktopShell shell(*m_windows, m_programDir->path());

    const LogCapture log;
    shell.openFile(path);
    const QStringList lines = log.of("jianwufeihua.help");
    if (logged.isEmpty())
        QCOMPARE(lines, QStringList());
    else
        QVERIFY2(lines.size() == 1 && lines[0].contains(logged), qPrintable(lines.join(u'\n')));

    if (!expectViewer) {
        QTRY_COMPARE(recorded().size(), 1);
        QCOMPARE(QUrl::fromUserInput(recorded().front()).toLocalFile(), path);
        return;
    }
    const QString title = QFileInfo(fileName).completeBaseName();
    QTRY_COMPARE_WITH_TIMEOUT(titled(title).size(), std::size_t { 1 }, startTimeoutMs);
    m_viewers.push_back(titled(title).front().second);
    QCOMPARE(recorded(), QStringList());
}

void DesktopShellTest::endsOnlyItsOwnViewer_data()
{
    // The shell's viewer and another program are given titles; an empty
    // title means that window is not there.
    QTest::addColumn<QString>("viewerTitle");
    QTest::addColumn<QString>("otherTitle");
    QTest::addColumn<bool>("viewerEnds");

    const QString help = QString::fromUtf8(helpTitle);
    QTest::newRow("the viewer it started") << help << QString() << true;
    QTest::newRow("the viewer beside another program's window of that title") << help << help << true;
    QTest::newRow("only another program's window of that title") << QString() << help << false;
    QTest::newRow("the viewer titled otherwise") << QStringLiteral("帮助") << help << false;
    QTest::newRow("the viewer's title without spaces") << QStringLiteral("使用说明") << QString() << false;
}

void DesktopShellTest::endsOnlyItsOwnViewer()
{
    QFETCH(QString, viewerTitle);
    QFETCH(QString, otherTitle);
    QFETCH(bool, viewerEnds);
    QVERIFY(m_windows->available());
    QVERIFY(QFile::link(QStringLiteral(TITLED_WINDOW_PROGRAM), m_programDir->filePath(QLatin1String(viewerName))));
    DesktopShell shell(*m_windows, m_programDir->path());

    std::int64_t viewerPid = 0;
    if (!viewerTitle.isEmpty()) {
        shell.openFile(m_programDir->filePath(viewerTitle + QStringLiteral(".chm")));
        QTRY_COMPARE_WITH_TIMEOUT(titled(viewerTitle).size(), std::size_t { 1 }, startTimeoutMs);
        viewerPid = titled(viewerTitle).front().second;
        m_viewers.push_back(viewerPid);
    }
    std::int64_t otherPid = 0;
    if (!otherTitle.isEmpty()) {
        auto other = std::make_unique<QProcess>();
        other->start(QStringLiteral(TITLED_WINDOW_PROGRAM), { otherTitle });
        QVERIFY(other->waitForStarted());
        otherPid = other->processId();
        m_others.push_back(std::move(other));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const auto& [window, pid] : titled(otherTitle))
                    if (pid == otherPid)
                        return true;
                return false;
            }(),
            startTimeoutMs);
    }

    const LogCapture log;
    shell.endHelpViewerTitled(gbk(helpTitle));
    // Another program's window of that title is left open, and the help log says so.
    QCOMPARE(log.of("jianwufeihua.help").size(), otherTitle == QString::fromUtf8(helpTitle) ? 1 : 0);

    if (viewerEnds) {
        QTRY_VERIFY(!processRuns(viewerPid));
    } else {
        QTest::qWait(quietMs);
        if (viewerPid)
            QVERIFY(processRuns(viewerPid));
    }
    if (otherPid) {
        QTest::qWait(quietMs);
        QCOMPARE(m_others.back()->state(), QProcess::Running);
        QVERIFY(processRuns(otherPid));
    }
}

QTEST_MAIN(DesktopShellTest)
#include "DesktopShellTest.moc"
