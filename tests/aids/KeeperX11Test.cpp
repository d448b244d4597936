// SPDX-License-Identifier: GPL-3.0-or-later
// The whole trainer on the real desktop services, under a real X server with
// openbox: the keeper winning the foreground back from another program, the
// help watch letting only the help viewer through, "查看帮助" with the real
// viewer on the shipped help file and on damaged ones, and the trainer's own
// message boxes staying
// where the learner can answer them. The desktop is read back through an X
// connection of the test's own.
#include "app/Trainer.h"
#include "app/TrainerApplication.h"
#include "drill/SessionClock.h"
#include "platform/DesktopShell.h"
#include "platform/EventWait.h"
#include "platform/QtMessageBox.h"
#include "platform/RandomDraw.h"
#include "platform/X11WindowSystem.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/Processes.h"
#include "tests/support/RealEventWaits.h"
#include "tests/support/TimeLimitItems.h"
#include "window/Fonts.h"
#include "window/MainWindow.h"
#include "window/TimerPeriods.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Brings X11's headers, so it comes after Qt's.
#include "tests/support/X11Properties.h"

namespace {

constexpr auto helpTitle = "使 用 说 明";
constexpr auto otherTitle = "别的程序";
constexpr auto viewerProgram = "jianwufeihua-help";
constexpr QPoint clickOffset(270, 180);
// How long a message box is watched for a keeper tick before it is answered.
constexpr int boxWatchMs = TimerPeriods::keeperMs + 600;
// A message box still up after this is closed by force, and the case fails.
constexpr int boxGuardMs = 20000;
// How long a "查看帮助" that should start nothing is given to start something anyway.
constexpr int quietMs = 1000;
// Where the pointer waits, away from every window the tests show.
constexpr QPoint parkedPointer(3, 3);
constexpr QRect besideTheTrainer(20, 20, 300, 200);

// What the test saw while a message box was up.
struct BoxSeen {
    bool appeared = false;
    Text title;
    bool inFront = false;
    bool overTheTrainer = false;
    bool shownAtItsCentre = false;
    bool aboveTheTrainer = false;
    bool keeperTicked = false;
    QPoint pointer;
    std::size_t trainerPresses = 0;
    bool closedByForce = false;
};

// A help viewer found on the desktop.
struct Viewer {
    WindowSystem::WindowId window = 0;
    std::int64_t pid = 0;
};

} // namespace

class KeeperX11Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void keeperWinsTheForegroundBack_data();
    void keeperWinsTheForegroundBack();
    void coveredClickPointGetsNoClick_data();
    void coveredClickPointGetsNoClick();
    void alwaysOnTopComesBack();
    void guardingCostsNoRequest();
    void helpWatchLetsOnlyTheViewerThrough_data();
    void helpWatchLetsOnlyTheViewerThrough();
    void viewHelpBringsTheHelpToTheFront_data();
    void viewHelpBringsTheHelpToTheFront();
    void viewHelpWithoutAHelpFile_data();
    void viewHelpWithoutAHelpFile();
    void secondViewHelpEndsOnlyTheFirstViewer();
    void messageBoxStaysAnswerable_data();
    void messageBoxStaysAnswerable();

private:
    MainWindow& window() { return m_trainer->window(); }
    WindowSystem::WindowId trainerId() { return window().nativeHandle(); }

    // Stops both watches while a test sets the desktop up, and lets them run
    // again as they run from the window's start.
    void holdWatches();
    void releaseWatches();

    // A window of a second program, managed and shown; its id, or 0.
    WindowSystem::WindowId startOther(const QString& title, QRect place);
    // A bare window over the given place that the window manager leaves
    // alone (override-redirect, as menus are), so it stays above every window
    // it manages; one that draws, or one that only takes input. It hears
    // the presses that reach it.
    void coverPlace(QRect place, bool inputOnly = false);
    bool coverPressed(Window cover);
    std::vector<Viewer> viewers();
    // Processes that run the trainer's viewer program on this display, with a window or not.
    std::vector<std::int64_t> viewerProcesses();
    Viewer waitForViewer(std::int64_t otherThan = 0);
    void watchBox(BoxSeen& seen);

    // The desktop as the X server holds it.
    WindowSystem::WindowId activeWindow();
    QRect serverFrame(Window window);
    bool hasTemplateSizeAndPlace();
    Window topLevelOf(Window window);
    int stackIndex(Window window);
    bool viewable(Window window);
    bool keptAbove(Window window);
    QPoint pointer();
    void parkPointer(QPoint point);
    QSize screenSize();

    QTemporaryDir m_folder;
    QString m_previousFolder;
    Display* m_probe = nullptr;
    std::unique_ptr<X11WindowSystem> m_windows;
    QtMessageBox m_messageBox;
    QtEventWait m_wait;
    RandomDraw m_random;
    // The session clock's time, set by the test.
    std::int64_t m_nowMs = 0;
    std::unique_ptr<DesktopShell> m_shell;
    std::unique_ptr<Trainer> m_trainer;
    // Mouse presses that reach the trainer's window, in screen pixels.
    std::unique_ptr<EventRecorder<QPoint>> m_presses;
    int m_keeperTicks = 0;
    int m_helpWatchTicks = 0;
    std::vector<std::unique_ptr<QProcess>> m_others;
    std::vector<Window> m_covers;
};

void KeeperX11Test::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
    m_probe = XOpenDisplay(nullptr);
    QVERIFY(m_probe);
    m_windows = std::make_unique<X11WindowSystem>();
    QVERIFY(m_windows->available());

    // The trainer's folder: the word file of single characters, the About
    // text and the shipped help file.
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("内容")));
    const QDir source(QStringLiteral(JW_SOURCE_DIR));
    for (const QString& file : { QStringLiteral("内容/单字.txt"), QStringLiteral("内容/关于.txt") })
        QVERIFY(QFile::copy(source.filePath(file), QDir(m_folder.path()).filePath(file)));
    QVERIFY(QFile::copy(source.filePath(QStringLiteral("help/help.chm")),
                        m_folder.filePath(QStringLiteral("help.chm"))));
    QVERIFY(QFileInfo(QDir(QStringLiteral(JW_BINARY_DIR)).filePath(QLatin1String(viewerProgram))).isExecutable());
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_folder.path());
    // Named as the program names itself, which puts nothing into the titles.
    TrainerApplication::nameProgram();
    Fonts::install();
}

void KeeperX11Test::cleanupTestCase()
{
    QDir::setCurrent(m_previousFolder);
    m_windows.reset();
    if (m_probe)
        XCloseDisplay(m_probe);
}

void KeeperX11Test::init()
{
    m_shell = std::make_unique<DesktopShell>(*m_windows, QStringLiteral(JW_BINARY_DIR));
    m_trainer = std::make_unique<Trainer>(PlatformServices { .windowSystem = *m_windows,
                                                             .messageBox = m_messageBox,
                                                             .wait = m_wait,
                                                             .shell = *m_shell,
                                                             .random = m_random,
                                                             .clock = [this] { return m_nowMs; },
                                                             .makeSpeechEngine = {} });
    m_keeperTicks = 0;
    m_helpWatchTicks = 0;
    auto keeperTick = window().窗口置顶时钟.onTick;
    window().窗口置顶时钟.onTick = [this, keeperTick] {
        ++m_keeperTicks;
        keeperTick();
    };
    auto helpWatchTick = window().控制帮助时钟.onTick;
    window().控制帮助时钟.onTick = [this, helpWatchTick] {
        ++m_helpWatchTicks;
        helpWatchTick();
    };
    m_trainer->start();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    QTRY_COMPARE(activeWindow(), trainerId());
    // The window settles at the template's outer size, centred, once framed.
    QTRY_VERIFY2(hasTemplateSizeAndPlace(),
                 qPrintable(QStringLiteral("frame %1×%2 at %3,%4")
                                .arg(serverFrame(trainerId()).width())
                                .arg(serverFrame(trainerId()).height())
                                .arg(serverFrame(trainerId()).x())
                                .arg(serverFrame(trainerId()).y())));
    QTRY_VERIFY(keptAbove(trainerId()));
    m_presses = std::make_unique<EventRecorder<QPoint>>(
        QEvent::MouseButtonPress, [handle = window().windowHandle()](QObject* watched, QEvent* event) {
            return watched == handle ? screenPosition(watched, event) : std::nullopt;
        });
    m_presses->watch(qApp);
    parkPointer(parkedPointer);
}

void KeeperX11Test::cleanup()
{
    m_presses.reset();
    m_trainer.reset();
    // Viewers the trainer started; the other program's windows end with their processes.
    for (const Viewer& viewer : viewers())
        ::kill(static_cast<pid_t>(viewer.pid), SIGTERM);
    QTRY_VERIFY(viewers().empty());
    m_shell.reset();
    for (auto& other : m_others) {
        other->kill();
        other->waitForFinished();
    }
    m_others.clear();
    for (const Window cover : m_covers)
        XDestroyWindow(m_probe, cover);
    m_covers.clear();
    XSync(m_probe, False);
}

void KeeperX11Test::holdWatches()
{
    window().窗口置顶时钟.setPeriod(0);
    window().控制帮助时钟.setPeriod(0);
}

void KeeperX11Test::releaseWatches()
{
    window().窗口置顶时钟.setPeriod(TimerPeriods::keeperMs);
    window().控制帮助时钟.setPeriod(TimerPeriods::helpWatchMs);
}

WindowSystem::WindowId KeeperX11Test::startOther(const QString& title, QRect place)
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(TITLED_WINDOW_PROGRAM),
                   { title, QString::number(place.x()), QString::number(place.y()), QString::number(place.width()),
                     QString::number(place.height()) });
    if (!process->waitForStarted())
        return 0;
    const qint64 pid = process->processId();
    m_others.push_back(std::move(process));
    WindowSystem::WindowId found = 0;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            for (const auto window : m_windows->windowsTitled(toText(title))) {
                if (m_windows->windowProcess(window) == pid && viewable(window) && serverFrame(window).isValid())
                    found = window;
            }
            return found != 0;
        },
        realEventWaitMs));
    // As the learner's click on it would: mutter's focus-stealing prevention
    // keeps a new window that opens under the trainer from the focus.
    if (found)
        m_windows->bringToTop(found);
    return found;
}

void KeeperX11Test::coverPlace(QRect place, bool inputOnly)
{
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.event_mask = ButtonPressMask;
    attributes.background_pixel = BlackPixel(m_probe, DefaultScreen(m_probe));
    const unsigned long given = CWOverrideRedirect | CWEventMask | (inputOnly ? 0 : CWBackPixel);
    const Window cover = XCreateWindow(m_probe, DefaultRootWindow(m_probe), place.x(), place.y(),
                                       static_cast<unsigned>(place.width()), static_cast<unsigned>(place.height()),
                                       0, inputOnly ? 0 : CopyFromParent, inputOnly ? InputOnly : InputOutput,
                                       CopyFromParent, given, &attributes);
    m_covers.push_back(cover);
    XMapRaised(m_probe, cover);
    XSync(m_probe, False);
}

bool KeeperX11Test::coverPressed(Window cover)
{
    XSync(m_probe, False);
    XEvent event;
    return XCheckTypedWindowEvent(m_probe, cover, ButtonPress, &event);
}

// Windows titled like the help viewer whose process runs the trainer's viewer.
std::vector<Viewer> KeeperX11Test::viewers()
{
    const QString program = QFileInfo(QDir(QStringLiteral(JW_BINARY_DIR)).filePath(QLatin1String(viewerProgram)))
                                .canonicalFilePath();
    std::vector<Viewer> found;
    for (const auto window : m_windows->windowsTitled(gbk(helpTitle))) {
        const std::int64_t pid = m_windows->windowProcess(window);
        if (pid > 0 && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == program)
            found.push_back({ window, pid });
    }
    return found;
}

std::vector<std::int64_t> KeeperX11Test::viewerProcesses()
{
    // Other tests run the same viewer at the same time, each on a display of its own.
    std::vector<std::int64_t> onThisDisplay;
    for (const std::int64_t pid :
         processesRunning(QDir(QStringLiteral(JW_BINARY_DIR)).filePath(QLatin1String(viewerProgram))))
        if (environmentOf(pid, "DISPLAY") == qgetenv("DISPLAY"))
            onThisDisplay.push_back(pid);
    return onThisDisplay;
}

Viewer KeeperX11Test::waitForViewer(std::int64_t otherThan)
{
    Viewer viewer;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            for (const Viewer& candidate : viewers()) {
                if (candidate.pid != otherThan && viewable(candidate.window))
                    viewer = candidate;
            }
            return viewer.window != 0;
        },
        realEventWaitMs));
    return viewer;
}

WindowSystem::WindowId KeeperX11Test::activeWindow() { return activeWindowOnServer(m_probe); }

// The child of the root that holds the window: the window manager's frame.
Window KeeperX11Test::topLevelOf(Window window)
{
    Window current = window;
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_probe, current, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return current;
        current = parent;
    }
}

// The frame as the learner sees it: the client window grown by the edges the
// window manager says it drew (mutter's frame window is wider, for its shadow
// and resize handles), or else the top-level window that holds it.
QRect KeeperX11Test::serverFrame(Window window)
{
    const std::optional<QMargins> extents = frameExtentsOnServer(m_probe, window);
    const Window frame = extents ? window : topLevelOf(window);
    XWindowAttributes attributes {};
    if (!frame || !XGetWindowAttributes(m_probe, frame, &attributes))
        return {};
    QRect outer(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                attributes.height + 2 * attributes.border_width);
    if (extents) {
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(m_probe, window, DefaultRootWindow(m_probe), 0, 0, &x, &y, &child);
        outer = QRect(QPoint(x, y), outer.size()).marginsAdded(*extents);
    }
    return outer;
}

bool KeeperX11Test::hasTemplateSizeAndPlace()
{
    const QRect frame = serverFrame(trainerId());
    const QRect screen(QPoint(0, 0), screenSize());
    const bool centred = std::abs(frame.center().x() - screen.center().x()) <= 1
        && std::abs(frame.center().y() - screen.center().y()) <= 1;
    if (frame.size() == QSize(MainWindow::outerWidth, MainWindow::outerHeight))
        return centred;
    // A title bar too tall for the template: the window is as high as the
    // client area the units need makes it.
    const int unitsNeed = window().menuBar()->height() + window().centralWidget()->minimumHeight();
    return centred && frame.width() == MainWindow::outerWidth && frame.height() > MainWindow::outerHeight
        && window().height() == unitsNeed;
}

// The window's place in the stacking order, counted from the bottom; -1 when
// it is not on the screen's window tree.
int KeeperX11Test::stackIndex(Window window)
{
    const Window frame = topLevelOf(window);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    int index = -1;
    if (XQueryTree(m_probe, DefaultRootWindow(m_probe), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            if (children[i] == frame)
                index = static_cast<int>(i);
        }
        if (children)
            XFree(children);
    }
    return index;
}

bool KeeperX11Test::viewable(Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(m_probe, window, &attributes) && attributes.map_state == IsViewable;
}

bool KeeperX11Test::keptAbove(Window window)
{
    return propertyHoldsAtom(m_probe, window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE");
}

QPoint KeeperX11Test::pointer()
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(m_probe, DefaultRootWindow(m_probe), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return QPoint(rootX, rootY);
}

void KeeperX11Test::parkPointer(QPoint point)
{
    XWarpPointer(m_probe, None, DefaultRootWindow(m_probe), 0, 0, 0, 0, point.x(), point.y());
    XSync(m_probe, False);
}

QSize KeeperX11Test::screenSize()
{
    const int screen = DefaultScreen(m_probe);
    return QSize(DisplayWidth(m_probe, screen), DisplayHeight(m_probe, screen));
}

void KeeperX11Test::keeperWinsTheForegroundBack_data()
{
    QTest::addColumn<QRect>("otherPlace");
    QTest::newRow("another program beside the trainer") << besideTheTrainer;
    // The trainer is kept above it, so the click point still shows the trainer.
    QTest::newRow("another program over the trainer's middle") << QRect(500, 400, 400, 300);
}

void KeeperX11Test::keeperWinsTheForegroundBack()
{
    QFETCH(QRect, otherPlace);
    holdWatches();
    const auto other = startOther(QString::fromUtf8(otherTitle), otherPlace);
    QVERIFY(other);
    QTRY_COMPARE(activeWindow(), other);

    releaseWatches();

    QTRY_COMPARE(activeWindow(), trainerId());
    const QPoint clickPoint = serverFrame(trainerId()).topLeft() + clickOffset;
    QTRY_COMPARE(pointer(), clickPoint);
    QTRY_COMPARE(m_presses->seen, std::vector<QPoint> { clickPoint });
    QVERIFY(stackIndex(trainerId()) > stackIndex(other));
    QVERIFY(window().windowVisible());
}

void KeeperX11Test::coveredClickPointGetsNoClick_data()
{
    QTest::addColumn<bool>("inputOnly");
    QTest::newRow("a window that draws") << false;
    // Nothing of it shows, but a click there would be its own.
    QTest::newRow("a window that only takes input") << true;
}

void KeeperX11Test::coveredClickPointGetsNoClick()
{
    QFETCH(bool, inputOnly);
    holdWatches();
    const auto other = startOther(QString::fromUtf8(otherTitle), besideTheTrainer);
    QVERIFY(other);
    QTRY_COMPARE(activeWindow(), other);
    const QPoint clickPoint = serverFrame(trainerId()).topLeft() + clickOffset;
    const QRect coverage(clickPoint - QPoint(40, 30), QSize(80, 60));
    coverPlace(coverage, inputOnly);

    releaseWatches();

    QTRY_COMPARE(activeWindow(), trainerId());
    // The keeper has looked since: it ticked, or rests after the tick that
    // found the trainer in front.
    const int ticksBefore = m_keeperTicks;
    QTRY_VERIFY(m_keeperTicks > ticksBefore || window().窗口置顶时钟.resting());
    QVERIFY2(stackIndex(m_covers.back()) > stackIndex(trainerId()), "the cover stayed over the click point");
    QCOMPARE(pointer(), parkedPointer);
    QVERIFY(m_presses->seen.empty());
    QVERIFY2(!coverPressed(m_covers.back()), "the cover got a click");
}

void KeeperX11Test::alwaysOnTopComesBack()
{
    // Another client asks the window manager to let the trainer go. The
    // watches wait until it has, so that the taking away is seen for certain.
    holdWatches();
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = trainerId();
    message.xclient.message_type = XInternAtom(m_probe, "_NET_WM_STATE", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 0; // remove
    message.xclient.data.l[1] = static_cast<long>(XInternAtom(m_probe, "_NET_WM_STATE_ABOVE", False));
    message.xclient.data.l[3] = 2; // as a pager would, for the user
    XSendEvent(m_probe, DefaultRootWindow(m_probe), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    XSync(m_probe, False);

    QTRY_VERIFY(!keptAbove(trainerId()));

    // The help watch sees it gone and switches it on again.
    releaseWatches();
    QTRY_VERIFY(keptAbove(trainerId()));
    QVERIFY(window().alwaysOnTop());
    QCOMPARE(activeWindow(), trainerId());
}

// With the trainer in front and nothing else happening, neither the help
// watch nor the keeper ticks, nor sends the X server anything: the trainer
// sleeps until the desktop changes.
void KeeperX11Test::guardingCostsNoRequest()
{
    // The count is of the connection Qt shares with the window system: a
    // blinking caret would add Qt's own repaints.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restoreFlashTime = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    // Each watch's last tick found all as it should be.
    QTRY_VERIFY(window().窗口置顶时钟.resting() && window().控制帮助时钟.resting());
    const unsigned long before = NextRequest(display);
    const int keeperTicksBefore = m_keeperTicks;
    const int helpWatchTicksBefore = m_helpWatchTicks;
    QTest::qWait(TimerPeriods::keeperMs + 2 * TimerPeriods::helpWatchMs);
    QCOMPARE(m_keeperTicks, keeperTicksBefore);
    QCOMPARE(m_helpWatchTicks, helpWatchTicksBefore);
    QCOMPARE(NextRequest(display), before);
    QCOMPARE(activeWindow(), trainerId());
    QVERIFY(keptAbove(trainerId()));
}

void KeeperX11Test::helpWatchLetsOnlyTheViewerThrough_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("letThrough");
    QTest::newRow("the help viewer's title") << QString::fromUtf8(helpTitle) << true;
    QTest::newRow("without the spaces") << QStringLiteral("使用说明") << false;
    QTest::newRow("with a double space") << QStringLiteral("使  用 说 明") << false;
    QTest::newRow("with a space after it") << QStringLiteral("使 用 说 明 ") << false;
}

void KeeperX11Test::helpWatchLetsOnlyTheViewerThrough()
{
    QFETCH(QString, title);
    QFETCH(bool, letThrough);
    holdWatches();
    const auto other = startOther(title, besideTheTrainer);
    QVERIFY(other);
    QTRY_COMPARE(activeWindow(), other);

    releaseWatches();

    if (!letThrough) {
        // The trainer stays shown all along and wins the foreground back.
        bool hidden = false;
        QVERIFY(QTest::qWaitFor(
            [&] {
                hidden = hidden || !window().windowVisible() || !viewable(trainerId());
                return activeWindow() == trainerId();
            },
            realEventWaitMs));
        QVERIFY(!hidden);
        QCOMPARE(window().窗口置顶时钟.period(), TimerPeriods::keeperMs);
        return;
    }

    QTRY_VERIFY(!window().windowVisible() && !viewable(trainerId()));
    QCOMPARE(window().窗口置顶时钟.period(), 0);
    QCOMPARE(activeWindow(), other);

    // Another window in front brings the trainer back, kept above, guarding.
    const auto next = startOther(QString::fromUtf8(otherTitle), QRect(60, 60, 300, 200));
    QVERIFY(next);
    QTRY_VERIFY(window().windowVisible() && viewable(trainerId()));
    QTRY_VERIFY(keptAbove(trainerId()));
    QCOMPARE(window().窗口置顶时钟.period(), TimerPeriods::keeperMs);
    QTRY_COMPARE(activeWindow(), trainerId());
    QVERIFY(stackIndex(trainerId()) > stackIndex(next));
    QVERIFY(stackIndex(trainerId()) > stackIndex(other));
}

void KeeperX11Test::viewHelpBringsTheHelpToTheFront_data()
{
    QTest::addColumn<QString>("helpFile");
    QTest::newRow("the shipped help file") << QStringLiteral(JW_SOURCE_DIR "/help/help.chm");
    // Its index sends a lookup by name round for ever.
    QTest::newRow("a help file whose index loops") << QStringLiteral(LOOPING_HELP_FILE);
}

void KeeperX11Test::viewHelpBringsTheHelpToTheFront()
{
    QFETCH(QString, helpFile);
    const QString placed = m_folder.filePath(QStringLiteral("help.chm"));
    QFile::remove(placed);
    QVERIFY(QFile::copy(helpFile, placed));

    window().查看帮助菜单项.action()->trigger();

    const Viewer viewer = waitForViewer();
    QVERIFY2(viewer.window, "no help viewer titled with the help file's title");
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(viewer.pid));
    QVERIFY(commandLine.open(QIODevice::ReadOnly));
    const QList<QByteArray> arguments = commandLine.readAll().split('\0');
    QVERIFY(arguments.size() >= 2);
    QCOMPARE(QFileInfo(QString::fromLocal8Bit(arguments[1])).canonicalFilePath(),
             QFileInfo(placed).canonicalFilePath());
    // In front, the trainer hidden meanwhile, and spread over the whole
    // screen however long it took to come up.
    QTRY_VERIFY(!window().windowVisible() && !viewable(trainerId()));
    QCOMPARE(activeWindow(), viewer.window);
    QCOMPARE(window().窗口置顶时钟.period(), 0);
    QTRY_COMPARE(serverFrame(viewer.window), QRect(QPoint(0, 0), screenSize()));
}

void KeeperX11Test::viewHelpWithoutAHelpFile_data()
{
    QTest::addColumn<QString>("helpFile"); // what takes help.chm's place
    QTest::newRow("no help file") << QString();
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void KeeperX11Test::viewHelpWithoutAHelpFile()
{
    QFETCH(QString, helpFile);
    const QString placed = m_folder.filePath(QStringLiteral("help.chm"));
    QVERIFY(QFile::remove(placed));
    if (helpFile == QLatin1String("folder"))
        QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("help.chm")));
    const auto restore = qScopeGuard([&] {
        QDir(m_folder.path()).rmdir(QStringLiteral("help.chm"));
        QFile::copy(QStringLiteral(JW_SOURCE_DIR "/help/help.chm"), placed);
    });

    window().查看帮助菜单项.action()->trigger();

    // Nothing opens and nothing says so; the trainer goes back to guarding.
    bool hidden = false;
    bool viewerRan = false;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            hidden = hidden || !window().windowVisible() || !viewable(trainerId());
            viewerRan = viewerRan || !viewerProcesses().empty();
            return false;
        },
        quietMs));
    QVERIFY(!viewerRan);
    QVERIFY(!hidden);
    QCOMPARE(activeWindow(), trainerId());
    QCOMPARE(window().窗口置顶时钟.period(), TimerPeriods::keeperMs);
    QVERIFY(window().alwaysOnTop());
}

void KeeperX11Test::secondViewHelpEndsOnlyTheFirstViewer()
{
    // Another program's window with the viewer's title, which is never ours to end.
    const auto stranger = startOther(QString::fromUtf8(helpTitle), besideTheTrainer);
    QVERIFY(stranger);
    QProcess& strangerProcess = *m_others.back();

    window().查看帮助菜单项.action()->trigger();
    const Viewer first = waitForViewer();
    QVERIFY(first.window);

    window().查看帮助菜单项.action()->trigger();
    const Viewer second = waitForViewer(first.pid);
    QVERIFY2(second.window, "the second command opened no viewer");

    const auto runs = [](std::int64_t pid) {
        QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const QByteArray fields = status.readAll();
        const qsizetype nameEnd = fields.lastIndexOf(')');
        return nameEnd >= 0 && fields.mid(nameEnd + 2, 1) != "Z";
    };
    QTRY_VERIFY(!runs(first.pid));
    QVERIFY(runs(second.pid));
    QCOMPARE(strangerProcess.state(), QProcess::Running);
    // Window ids are the server's to reuse: windows are told apart by their process.
    const auto showsTitled = [this](std::int64_t pid) {
        const auto windows = m_windows->windowsTitled(gbk(helpTitle));
        return std::any_of(windows.begin(), windows.end(),
                           [&](WindowSystem::WindowId window) { return m_windows->windowProcess(window) == pid; });
    };
    QTRY_VERIFY(!showsTitled(first.pid));
    QVERIFY(showsTitled(strangerProcess.processId()));
    QVERIFY(showsTitled(second.pid));
}

void KeeperX11Test::messageBoxStaysAnswerable_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("title");
    // The time-up box pauses the keeper only, so the help watch sets it running
    // again while the box is up; the About box pauses both.
    QTest::addColumn<bool>("keeperTicksMeanwhile");
    QTest::newRow("time-up") << QStringLiteral("time-up") << QStringLiteral("注意：") << true;
    QTest::newRow("About") << QStringLiteral("About") << QStringLiteral("关于：") << false;
}

void KeeperX11Test::messageBoxStaysAnswerable()
{
    QFETCH(QString, box);
    QFETCH(QString, title);
    QFETCH(bool, keeperTicksMeanwhile);

    BoxSeen seen;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [&seen] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen.closedByForce = true;
            dialog->reject();
        }
    });
    guard.start(boxGuardMs);
    QTimer::singleShot(0, this, [this, &seen] { watchBox(seen); });
    if (box == QLatin1String("time-up")) {
        timeLimitItem(window(), " 5 分钟")->action()->trigger();
        // The tick five minutes into the session.
        m_nowMs = 300 * 1000;
        m_trainer->clock().tick();
    } else {
        window().关于菜单项.action()->trigger();
    }
    guard.stop();

    QVERIFY2(seen.appeared, "no message box came up");
    QCOMPARE(toQString(seen.title), title);
    QVERIFY(seen.inFront);
    if (!seen.overTheTrainer) {
        // mutter places a box without a parent window beside the trainer at
        // times; then the keeper rightly clicks the trainer meanwhile, and
        // nothing here stacks.
        QVERIFY2(qgetenv("JW_WINDOW_MANAGER") != "openbox", "the box does not lie over the trainer");
        QVERIFY(seen.shownAtItsCentre);
        QVERIFY2(!seen.closedByForce, "a click on OK did not reach the box");
        QSKIP("the window manager placed the box beside the trainer");
    }
    QVERIFY2(seen.aboveTheTrainer, "the trainer covers its own message box");
    QVERIFY(seen.shownAtItsCentre);
    QCOMPARE(seen.keeperTicked, keeperTicksMeanwhile);
    QCOMPARE(seen.pointer, parkedPointer);
    QCOMPARE(seen.trainerPresses, std::size_t { 0 });
    QVERIFY2(!seen.closedByForce, "a click on OK did not reach the box");

    QVERIFY(window().alwaysOnTop());
    QTRY_VERIFY(keptAbove(trainerId()));
    QCOMPARE(window().窗口置顶时钟.period(), TimerPeriods::keeperMs);
    QCOMPARE(window().控制帮助时钟.period(), TimerPeriods::helpWatchMs);
    QTRY_COMPARE(activeWindow(), trainerId());
}

// Runs inside the box's own event loop: looks at the desktop while the box is
// up, then answers it with a real click on OK.
void KeeperX11Test::watchBox(BoxSeen& seen)
{
    QDialog* box = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return box && box->isVisible();
            },
            realEventWaitMs))
        return;
    seen.appeared = true;
    const auto id = static_cast<WindowSystem::WindowId>(box->winId());
    seen.title = m_windows->windowTitle(id);
    seen.inFront = QTest::qWaitFor([&] { return activeWindow() == id; }, realEventWaitMs);

    // Long enough for the help watch to act and for one keeper period.
    const int ticksBefore = m_keeperTicks;
    static_cast<void>(QTest::qWaitFor([&] { return m_keeperTicks > ticksBefore; }, boxWatchMs));
    seen.keeperTicked = m_keeperTicks > ticksBefore;
    QTest::qWait(TimerPeriods::helpWatchMs); // the window manager's answer to whatever the tick asked

    const QRect frame = serverFrame(id);
    seen.overTheTrainer = serverFrame(trainerId()).contains(frame.center());
    seen.shownAtItsCentre = m_windows->pointShowsWindow(id, frame.center());
    seen.aboveTheTrainer = stackIndex(id) > stackIndex(trainerId());
    seen.pointer = pointer();
    seen.trainerPresses = m_presses->seen.size();

    // Answer it as the learner would.
    const QPushButton* ok = box->findChild<QPushButton*>();
    if (ok)
        m_windows->clickAt(ok->mapToGlobal(ok->rect().center()));
}

QTEST_MAIN(KeeperX11Test)
#include "KeeperX11Test.moc"
