// SPDX-License-Identifier: GPL-3.0-or-later
// The built program started as a learner starts it, on a real X server with
// a window manager: on the X display whatever Qt platform the environment
// names, and one trainer a display.
#include "platform/InstanceLock.h"
#include "platform/X11WindowSystem.h"
#include "tests/support/LeftOverLock.h"
#include "tests/support/RealEventWaits.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Brings X11's headers, so it comes after Qt's.
#include "tests/support/X11Properties.h"

namespace {

constexpr QRect besideTheTrainer(20, 20, 300, 200);

} // namespace

class ProgramX11Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void waylandNamedStillRunsOnX_data();
    void waylandNamedStillRunsOnX();
    void secondStartHandsOverToTheFirst();
    void crashedRunDoesNotStopANewStart();
    void whatIsLeftDoesNotStopAStart_data();
    void whatIsLeftDoesNotStopAStart();
    void holderWithoutAWindowIsReported();
    void endingSignalsEndAsQuitDoes_data();
    void endingSignalsEndAsQuitDoes();
    void hangUpIgnoredUnderNohup();
    void xtestComesWithTheKeepersFirstClick();

private:
    // Starts the program with these variables added to the test's own
    // environment (an empty value unsets one).
    // launcher: a program that starts the trainer (nohup), or none.
    QProcess& startTrainer(const QStringList& variables = {},
                           QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel,
                           const QString& launcher = {});
    QString lockPath() const;
    QProcess& startOther();
    // The shown window of that process titled so, or 0.
    WindowSystem::WindowId shownWindow(const QProcess& process, const Text& title);
    WindowSystem::WindowId activeWindow();
    // Whether the running process has libXtst mapped.
    static bool mapsXTest(const QProcess& process);

    Display* m_probe = nullptr;
    std::unique_ptr<X11WindowSystem> m_windows;
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void ProgramX11Test::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
    m_probe = XOpenDisplay(nullptr);
    QVERIFY(m_probe);
    m_windows = std::make_unique<X11WindowSystem>();
}

void ProgramX11Test::cleanupTestCase()
{
    m_windows.reset();
    if (m_probe)
        XCloseDisplay(m_probe);
}

void ProgramX11Test::init()
{
    // The learner's runtime folder, private to the user.
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
}

void ProgramX11Test::cleanup()
{
    for (auto& process : m_processes) {
        ::kill(static_cast<pid_t>(process->processId()), SIGCONT);
        process->kill();
        process->waitForFinished();
    }
    m_processes.clear();
    m_runtime.reset();
}

QString ProgramX11Test::lockPath() const
{
    return QDir(m_runtime->path()).filePath(InstanceLock::fileName(qEnvironmentVariable("DISPLAY")));
}

QProcess& ProgramX11Test::startTrainer(const QStringList& variables, QProcess::ProcessChannelMode channels,
                                       const QString& launcher)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    for (const QString& variable : variables) {
        const QString name = variable.section(u'=', 0, 0);
        const QString value = variable.section(u'=', 1);
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(channels);
    const QString trainer = QStringLiteral(JW_BINARY_DIR "/jianwufeihua");
    if (launcher.isEmpty())
        process->start(trainer, {});
    else
        process->start(launcher, { trainer });
    m_processes.push_back(std::move(process));
    return *m_processes.back();
}

QProcess& ProgramX11Test::startOther()
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(TITLED_WINDOW_PROGRAM),
                   { QStringLiteral("别的程序"), QString::number(besideTheTrainer.x()),
                     QString::number(besideTheTrainer.y()), QString::number(besideTheTrainer.width()),
                     QString::number(besideTheTrainer.height()) });
    m_processes.push_back(std::move(process));
    return *m_processes.back();
}

WindowSystem::WindowId ProgramX11Test::shownWindow(const QProcess& process, const Text& title)
{
    for (const WindowSystem::WindowId window : m_windows->windowsTitled(title)) {
        XWindowAttributes attributes {};
        if (m_windows->windowProcess(window) == process.processId()
            && XGetWindowAttributes(m_probe, window, &attributes) && attributes.map_state == IsViewable)
            return window;
    }
    return 0;
}

WindowSystem::WindowId ProgramX11Test::activeWindow() { return activeWindowOnServer(m_probe); }

void ProgramX11Test::waylandNamedStillRunsOnX_data()
{
    QTest::addColumn<QString>("platform");
    QTest::newRow("wayland") << QStringLiteral("wayland");
    QTest::newRow("wayland before xcb") << QStringLiteral("wayland;xcb");
    QTest::newRow("nothing named") << QString();
}

// A Wayland desktop with XWayland: the program is an X client there, where
// the keeper and the help watch can work.
void ProgramX11Test::waylandNamedStillRunsOnX()
{
    QFETCH(QString, platform);
    QProcess& trainer = startTrainer({ QStringLiteral("QT_QPA_PLATFORM=") + platform,
                                       QStringLiteral("WAYLAND_DISPLAY=jw-no-compositor"),
                                       QStringLiteral("XDG_SESSION_TYPE=wayland") });
    QVERIFY(trainer.waitForStarted());
    QTRY_VERIFY(shownWindow(trainer, gbk(MainWindow::caption)) != 0);
    QCOMPARE(trainer.state(), QProcess::Running);
}

void ProgramX11Test::secondStartHandsOverToTheFirst()
{
    QProcess& first = startTrainer();
    QVERIFY(first.waitForStarted());
    WindowSystem::WindowId firstWindow = 0;
    QTRY_VERIFY((firstWindow = shownWindow(first, gbk(MainWindow::caption))) != 0);
    // Frozen, its own keeper cannot win the foreground back: only the
    // second start can bring it to the front.
    QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGSTOP), 0);
    QProcess& other = startOther();
    WindowSystem::WindowId otherWindow = 0;
    QTRY_VERIFY((otherWindow = shownWindow(other, toText(QStringLiteral("别的程序")))) != 0);
    m_windows->bringToTop(otherWindow);
    QTRY_COMPARE(activeWindow(), otherWindow);

    QProcess& second = startTrainer();

    QVERIFY2(second.waitForFinished(realEventWaitMs), "a second trainer runs");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(activeWindow(), firstWindow);
    QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGCONT), 0);
    QCOMPARE(first.state(), QProcess::Running);
}

void ProgramX11Test::crashedRunDoesNotStopANewStart()
{
    QProcess& crashed = startTrainer();
    QVERIFY(crashed.waitForStarted());
    QTRY_VERIFY(shownWindow(crashed, gbk(MainWindow::caption)) != 0);
    crashed.kill(); // no clean-up: its lock stays behind
    QVERIFY(crashed.waitForFinished());

    QProcess& next = startTrainer();

    QVERIFY(next.waitForStarted());
    QTRY_VERIFY(shownWindow(next, gbk(MainWindow::caption)) != 0);
    QCOMPARE(next.state(), QProcess::Running);
}

void ProgramX11Test::whatIsLeftDoesNotStopAStart_data()
{
    QTest::addColumn<QString>("left");
    QTest::newRow("an empty file") << QStringLiteral("empty");
    QTest::newRow("garbage") << QStringLiteral("garbage");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("a dangling symbolic link") << QStringLiteral("dangling link");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
}

void ProgramX11Test::whatIsLeftDoesNotStopAStart()
{
    QFETCH(QString, left);
    const QString path = lockPath();
    // A start that blocks opening the FIFO is let go, and then fails.
    OpenWatch watch(m_runtime->path());
    QVERIFY(makeLeftOverLock(left, path, watch));

    QProcess& trainer = startTrainer();

    QVERIFY(trainer.waitForStarted());
    QTRY_VERIFY(shownWindow(trainer, gbk(MainWindow::caption)) != 0);
    QCOMPARE(trainer.state(), QProcess::Running);
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
}

// A lock held by a running program of the trainer's name that shows no
// trainer window: the start says why no window comes.
void ProgramX11Test::holderWithoutAWindowIsReported()
{
    // flock(1) under the trainer's name holds the lock as a trainer would.
    const QString holderProgram = QDir(m_runtime->path()).filePath(QStringLiteral("jianwufeihua"));
    QVERIFY(QFile::copy(QStringLiteral("/usr/bin/flock"), holderProgram));
    auto holder = std::make_unique<QProcess>();
    holder->start(holderProgram, { lockPath(), QStringLiteral("sleep"), QStringLiteral("60") });
    QVERIFY(holder->waitForStarted());
    QTRY_VERIFY(QFileInfo::exists(lockPath()));
    QFile lock(lockPath());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(holder->processId()) + "\njianwufeihua\n");
    lock.close();
    m_processes.push_back(std::move(holder));

    QProcess& second = startTrainer({}, QProcess::SeparateChannels);

    QVERIFY2(second.waitForFinished(realEventWaitMs), "the second start ends");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("cannot be brought to the front")), qPrintable(said));
}

void ProgramX11Test::endingSignalsEndAsQuitDoes_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM (kill)") << int(SIGTERM);
    QTest::newRow("SIGHUP (the session ends)") << int(SIGHUP);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
}

void ProgramX11Test::endingSignalsEndAsQuitDoes()
{
    QFETCH(int, signalNumber);
    QProcess& trainer = startTrainer();
    QVERIFY(trainer.waitForStarted());
    QTRY_VERIFY(shownWindow(trainer, gbk(MainWindow::caption)) != 0);
    QVERIFY(QFileInfo::exists(lockPath()));

    QCOMPARE(::kill(static_cast<pid_t>(trainer.processId()), signalNumber), 0);

    QVERIFY2(trainer.waitForFinished(realEventWaitMs), "the trainer ends");
    QCOMPARE(trainer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(trainer.exitCode(), 0);
    QVERIFY2(!QFileInfo::exists(lockPath()) && !QFileInfo(lockPath()).isSymLink(), "its lock went with it");
}

// Started to ignore the end of the session, the trainer keeps ignoring it.
void ProgramX11Test::hangUpIgnoredUnderNohup()
{
    QProcess& trainer = startTrainer({}, QProcess::ForwardedErrorChannel, QStringLiteral("nohup"));
    QVERIFY(trainer.waitForStarted());
    QTRY_VERIFY(shownWindow(trainer, gbk(MainWindow::caption)) != 0);

    QCOMPARE(::kill(static_cast<pid_t>(trainer.processId()), SIGHUP), 0);

    QVERIFY(!trainer.waitForFinished(1000));
    QVERIFY(QFileInfo::exists(lockPath()));
}

bool ProgramX11Test::mapsXTest(const QProcess& process)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libXtst.so");
}

// The simulated click's library is not part of the start: it comes when the
// keeper first wins the foreground back from another program, and the
// keeper's click then lands.
void ProgramX11Test::xtestComesWithTheKeepersFirstClick()
{
    QProcess& trainer = startTrainer();
    QVERIFY(trainer.waitForStarted());
    WindowSystem::WindowId trainerWindow = 0;
    QTRY_VERIFY((trainerWindow = shownWindow(trainer, gbk(MainWindow::caption))) != 0);
    QTRY_COMPARE(activeWindow(), trainerWindow);
    QVERIFY(!mapsXTest(trainer));

    QProcess& other = startOther();
    WindowSystem::WindowId otherWindow = 0;
    QTRY_VERIFY((otherWindow = shownWindow(other, toText(QStringLiteral("别的程序")))) != 0);
    m_windows->bringToTop(otherWindow);

    QTRY_VERIFY(mapsXTest(trainer));
    QTRY_COMPARE(activeWindow(), trainerWindow);
    QCOMPARE(trainer.state(), QProcess::Running);
}

QTEST_MAIN(ProgramX11Test)
#include "ProgramX11Test.moc"
