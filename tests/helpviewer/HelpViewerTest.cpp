// SPDX-License-Identifier: GPL-3.0-or-later
// The built help viewer on a real X server: its window bears the help file's
// own title, by which the trainer knows it, and covers the screen; a file it
// cannot read ends it at once without a word to the learner, and so does a
// window that cannot come up; started as the trainer starts it, it comes in
// front of the window the learner used, under each window manager at hand;
// the desktop takes it for one of the trainer's windows.
#include "platform/DesktopShell.h"
#include "platform/X11WindowSystem.h"
#include "tests/support/RealEventWaits.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <X11/Xlib.h>

namespace {

const QString viewer = QStringLiteral(JW_BINARY_DIR "/jianwufeihua-help");
const QString helpFile = QStringLiteral(JW_BINARY_DIR "/help.chm");
const QString loopingHelpFile = QStringLiteral(LOOPING_HELP_FILE);
const QString helpTitle = QStringLiteral("使 用 说 明");
const QString trainersEntry = QStringLiteral(JW_SOURCE_DIR "/packaging/jianwufeihua.desktop");
constexpr int windowWaitMs = realEventWaitMs;
constexpr int exitWaitMs = realEventWaitMs;
// The viewer gives up 10 s after its start when no window came up.
constexpr int giveUpWaitMs = 10000 + realEventWaitMs;
constexpr int windowManagerWaitMs = realEventWaitMs;
// How long a refused file is watched for a window before the viewer ends.
constexpr int pollMs = 50;
constexpr QRect learnersWindow(100, 100, 523, 375);

// Runs a command and gives its standard output, trimmed.
QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The window's _NET_WM_NAME as the window manager reads it, in UTF-8.
QString netWmName(WindowSystem::WindowId window)
{
    const QString line
        = output(QStringLiteral("xprop"),
                 { QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_NAME") });
    const QString prefix = QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"");
    if (!line.startsWith(prefix) || !line.endsWith(u'"'))
        return QStringLiteral("unreadable: ") + line;
    return line.mid(prefix.size(), line.size() - prefix.size() - 1);
}

// The two names of the window's WM_CLASS, instance and class.
QStringList wmClass(WindowSystem::WindowId window)
{
    const QString line = output(QStringLiteral("xprop"),
                                { QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_CLASS") });
    QStringList names;
    for (auto it = QRegularExpression(QStringLiteral("\"([^\"]*)\"")).globalMatch(line); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// The first picture of the window's _NET_WM_ICON (width, height, then ARGB pixels).
QImage windowIcon(WindowSystem::WindowId window)
{
    const QString line = output(QStringLiteral("xprop"),
                                { QStringLiteral("-id"), QString::number(window), QStringLiteral("-notype"),
                                  QStringLiteral("32c"), QStringLiteral("_NET_WM_ICON") });
    const QStringList values = line.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    if (values.size() < 2)
        return {};
    const int width = values.at(0).trimmed().toInt();
    const int height = values.at(1).trimmed().toInt();
    if (width <= 0 || height <= 0 || values.size() < 2 + width * height)
        return {};
    QImage icon(width, height, QImage::Format_ARGB32);
    for (int i = 0; i < width * height; ++i)
        icon.setPixel(i % width, i / width, values.at(2 + i).trimmed().toUInt());
    return icon;
}

// A key of the [Desktop Entry] group of a desktop file.
QString desktopEntryValue(const QString& file, const QString& key)
{
    QSettings entry(file, QSettings::IniFormat);
    return entry.value(QStringLiteral("Desktop Entry/") + key).toString();
}

} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void opensOverTheWholeScreen_data();
    void opensOverTheWholeScreen();
    void showsAsTheTrainersWindow();
    void refusesFilesSilently_data();
    void refusesFilesSilently();
    void withoutFileName();
    void givesUpWithoutAWindow();
    void comesInFrontOfTheLearnersWindow_data();
    void comesInFrontOfTheLearnersWindow();

private:
    // The first window of the process titled so, or 0 once the wait is over
    // or the process has ended.
    WindowSystem::WindowId waitForWindow(const QString& title, const QProcess& owner);
    bool windowManagerRuns();
    QRect wholeScreen() const;

    std::unique_ptr<X11WindowSystem> windows_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    std::unique_ptr<QProcess> windowManager_;
};

void HelpViewerTest::initTestCase()
{
    QVERIFY2(QFile::exists(viewer), "build jianwufeihua-help first");
    QVERIFY2(QFile::exists(helpFile), "the build copies help.chm beside the viewer");
    QVERIFY2(QFile::exists(loopingHelpFile), "the build makes the looping help file");
    windows_ = std::make_unique<X11WindowSystem>();
    QVERIFY2(windows_->available(), "runs on a real X server");
}

void HelpViewerTest::cleanup()
{
    // Viewers the shell started are nobody's children: found by their windows.
    for (const auto window : windows_->windowsTitled(toText(helpTitle)))
        if (const std::int64_t pid = windows_->windowProcess(window); pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGTERM);
    QTRY_VERIFY(windows_->windowsTitled(toText(helpTitle)).empty());
    for (auto& process : processes_) {
        process->kill();
        process->waitForFinished();
    }
    processes_.clear();
    if (windowManager_) {
        windowManager_->terminate();
        if (!windowManager_->waitForFinished(exitWaitMs))
            windowManager_->kill();
        windowManager_->waitForFinished();
        windowManager_.reset();
    }
}

WindowSystem::WindowId HelpViewerTest::waitForWindow(const QString& title, const QProcess& owner)
{
    for (QDeadlineTimer deadline(windowWaitMs); !deadline.hasExpired(); QTest::qWait(pollMs)) {
        for (const auto window : windows_->windowsOfProcess(owner.processId()))
            if (toQString(windows_->windowTitle(window)) == title)
                return window;
        if (owner.state() == QProcess::NotRunning)
            break;
    }
    return 0;
}

// Whether a window manager owns the screen: the window it names on the root
// exists and names itself (a manager that ended leaves the root's word behind).
bool HelpViewerTest::windowManagerRuns()
{
    const QString check = QStringLiteral("_NET_SUPPORTING_WM_CHECK");
    const QString root = output(QStringLiteral("xprop"), { QStringLiteral("-root"), check });
    const QString id = root.section(u'#', 1).trimmed();
    return !id.isEmpty()
        && output(QStringLiteral("xprop"), { QStringLiteral("-id"), id, check }).section(u'#', 1).trimmed() == id;
}

QRect HelpViewerTest::wholeScreen() const { return QRect(QPoint(0, 0), windows_->primaryScreenSize()); }

void HelpViewerTest::opensOverTheWholeScreen_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("the shipped help file") << helpFile;
    // Its index sends a lookup by name round for ever; the viewer finds its
    // pages without it.
    QTest::newRow("a help file whose index loops") << loopingHelpFile;
}

void HelpViewerTest::opensOverTheWholeScreen()
{
    QFETCH(QString, file);
    auto& process = *processes_.emplace_back(std::make_unique<QProcess>());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(viewer, { file });
    QVERIFY(process.waitForStarted());

    const auto window = waitForWindow(helpTitle, process);
    QVERIFY2(window, "no window titled with the help file's title came up");
    QCOMPARE(netWmName(window), helpTitle);
    // The frame is read in several requests: while the window manager still
    // places it, one reading can mix two placements. Placed is when two
    // readings in a row agree.
    QRect frame;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QRect before = frame;
                     frame = windows_->frameGeometry(window);
                     return frame == wholeScreen() && before == frame;
                 },
                 realEventWaitMs),
             qPrintable(QStringLiteral("the frame stays at %1,%2 %3x%4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));

    // Close it as a learner would, with the window manager's close key.
    windows_->bringToTop(window);
    QTRY_COMPARE(windows_->foregroundWindow(), window);
    output(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("alt+F4") });
    QVERIFY2(process.waitForFinished(exitWaitMs), "the viewer did not end when its window was closed");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// GNOME names a window and gives it an icon by the desktop entry its
// WM_CLASS names (or the entry's StartupWMClass): the viewer's is the
// trainer's entry, not a bare "jianwufeihua-help" with a generic icon; and
// the icon the window carries itself, for the other desktops, is the trainer's.
void HelpViewerTest::showsAsTheTrainersWindow()
{
    auto& process = *processes_.emplace_back(std::make_unique<QProcess>());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(viewer, { helpFile });
    QVERIFY(process.waitForStarted());
    const auto window = waitForWindow(helpTitle, process);
    QVERIFY(window);

    const QStringList names = wmClass(window);
    QCOMPARE(names.size(), 2);
    const QString entryName = QFileInfo(trainersEntry).completeBaseName();
    QCOMPARE(names.at(1), entryName);
    QCOMPARE(desktopEntryValue(trainersEntry, QStringLiteral("StartupWMClass")), names.at(1));

    const QImage icon = windowIcon(window);
    QVERIFY2(!icon.isNull(), "the window carries no icon");
    const QString iconFile = QStringLiteral(JW_SOURCE_DIR "/packaging/icons/hicolor/%1x%2/apps/%3.png")
                                 .arg(icon.width())
                                 .arg(icon.height())
                                 .arg(desktopEntryValue(trainersEntry, QStringLiteral("Icon")));
    const QImage trainers(iconFile);
    QVERIFY2(!trainers.isNull(), qPrintable(iconFile));
    QCOMPARE(icon, trainers.convertToFormat(QImage::Format_ARGB32));
}

void HelpViewerTest::refusesFilesSilently_data()
{
    QTest::addColumn<QString>("file"); // a name under a scratch folder
    QTest::addColumn<QByteArray>("contents"); // written there first, if any
    QTest::addColumn<bool>("folder");

    QTest::newRow("missing file") << QStringLiteral("missing.chm") << QByteArray() << false;
    QTest::newRow("not a help file") << QStringLiteral("text.chm") << QByteArray("使 用 说 明\r\n") << false;
    QTest::newRow("damaged help file") << QStringLiteral("cut.chm") << QByteArray("ITSF\x03\x00\x00\x00", 8)
                                       << false;
    QTest::newRow("a folder") << QStringLiteral("folder.chm") << QByteArray() << true;
}

void HelpViewerTest::refusesFilesSilently()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(bool, folder);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString path = scratch.filePath(file);
    if (!contents.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    if (folder)
        QVERIFY(QDir(scratch.path()).mkdir(file));

    auto& process = *processes_.emplace_back(std::make_unique<QProcess>());
    process.start(viewer, { path });
    QVERIFY(process.waitForStarted());
    // No window of any kind, a message box neither, while it runs.
    bool showedWindow = false;
    const bool ended = QTest::qWaitFor(
        [&] {
            showedWindow = showedWindow || !windows_->windowsOfProcess(process.processId()).empty();
            return process.state() == QProcess::NotRunning;
        },
        exitWaitMs);
    QVERIFY2(ended, "the viewer did not end by itself");
    QVERIFY(!showedWindow);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("cannot open the help file"));
}

void HelpViewerTest::withoutFileName()
{
    QProcess process;
    process.start(viewer, {});
    QVERIFY(process.waitForFinished(exitWaitMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("usage: jianwufeihua-help FILE.chm"));
}

void HelpViewerTest::givesUpWithoutAWindow()
{
    // A display that does not answer: the server serves only the connection
    // that grabbed it, so the viewer waits on it and can show nothing.
    Display* grabber = XOpenDisplay(nullptr);
    QVERIFY(grabber);
    XGrabServer(grabber);
    XSync(grabber, False);
    QProcess process;
    process.start(viewer, { helpFile });
    const bool started = process.waitForStarted();
    const bool ended = started && process.waitForFinished(giveUpWaitMs);
    XUngrabServer(grabber);
    XCloseDisplay(grabber);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    QVERIFY(started);
    QVERIFY2(ended, "the viewer waited on for ever");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("no window within the time allowed"));
}

void HelpViewerTest::comesInFrontOfTheLearnersWindow_data()
{
    // The window managers the trainer is used under; each runs on a display
    // without one (the test help_viewer_window_managers_test), openbox also
    // on the suite's own.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("openbox") << QStringLiteral("openbox") << QStringList { QStringLiteral("--sm-disable") };
    // GNOME's: it refuses the focus on map to a window that an always-on-top
    // one overlaps.
    QTest::newRow("mutter") << QStringLiteral("mutter")
                            << QStringList { QStringLiteral("--x11"), QStringLiteral("--replace"),
                                             QStringLiteral("--sm-disable") };
    QTest::newRow("kwin") << QStringLiteral("kwin_x11") << QStringList { QStringLiteral("--replace") };
}

void HelpViewerTest::comesInFrontOfTheLearnersWindow()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    if (windowManagerRuns()) {
        if (program != QLatin1String("openbox"))
            QSKIP("needs a display of its own without a window manager");
    } else {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            QSKIP("this window manager is not installed");
        windowManager_ = std::make_unique<QProcess>();
        windowManager_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager_->setStandardOutputFile(QProcess::nullDevice());
        windowManager_->start(found, arguments);
        QVERIFY(windowManager_->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(windowManagerRuns(), windowManagerWaitMs);
    }

    // The window the learner works in: always on top, in front, just clicked.
    auto& learner = *processes_.emplace_back(std::make_unique<QProcess>());
    learner.start(QStringLiteral(TITLED_WINDOW_PROGRAM),
                  { QStringLiteral("别的程序"), QString::number(learnersWindow.x()),
                    QString::number(learnersWindow.y()), QString::number(learnersWindow.width()),
                    QString::number(learnersWindow.height()) });
    QVERIFY(learner.waitForStarted());
    const auto learnersId = waitForWindow(QStringLiteral("别的程序"), learner);
    QVERIFY(learnersId);
    windows_->setAlwaysOnTop(learnersId, true);
    windows_->bringToTop(learnersId);
    QTRY_COMPARE_WITH_TIMEOUT(windows_->foregroundWindow(), learnersId, windowWaitMs);
    const QRect learnersFrame = windows_->frameGeometry(learnersId);
    windows_->clickAt(learnersFrame.center());
    QTest::qWait(pollMs);

    DesktopShell shell(*windows_, QStringLiteral(JW_BINARY_DIR));
    shell.openFile(helpFile);

    WindowSystem::WindowId help = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        (help = windows_->foregroundWindow(), toQString(windows_->windowTitle(help)) == helpTitle), windowWaitMs);
    QTRY_COMPARE(windows_->frameGeometry(help), wholeScreen());
}

QTEST_MAIN(HelpViewerTest)
#include "HelpViewerTest.moc"
