// SPDX-License-Identifier: GPL-3.0-or-later
// The window-system service against a real X server with openbox: windows of
// this test and of a second program, read back through a connection of the
// test's own.
#include "platform/X11WindowSystem.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/RealEventWaits.h"
#include "tests/support/TestText.h"
#include "window/TimerPeriods.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <memory>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Brings X11's headers, so it comes after Qt's.
#include "tests/support/X11Properties.h"

namespace {

// The title is UTF-8, with one space between the characters. The tests turn it into a QString or
// into GBK as needed, and windowsTitledMatchExactly relies on the spaces.
constexpr auto helpTitle = "使 用 说 明";
// A wait before checking that something did not change, or before counting requests. Polling
// cannot serve there, since it would succeed at once, before a late event arrives.
constexpr int settleMs = 300;
// Help-watch ticks, one period apart, over which nothing changes.
constexpr int quietTicks = 10;

} // namespace

// Drives one X11WindowSystem against a live X server and checks its answers through m_probe, a
// second connection that shares nothing with the service. Windows come from showOwn (this
// process), startOther (a second program) and rawWindow or inputOnlyCover (the probe). Because the
// server and the window manager act in their own time, results are mostly polled with QTRY macros,
// and XSync makes sure that changes made through the probe have reached the server before the
// service is asked. The service lives through all tests, while cleanup removes the second programs
// and the probe's listed windows after each row.
class X11WindowSystemTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after each test row, also after a failed one, so no window is left to
    // cover or outrank those of the next row.
    void cleanup();

    void titleReadBack_data();
    void titleReadBack();
    void foregroundIsTheActiveWindow();
    void foregroundFollowsTheServer_data();
    void foregroundFollowsTheServer();
    void timeConnectionOpensWhenFirstNeeded();
    void windowsTitledMatchExactly();
    void bringToTopWinsTheForeground_data();
    void bringToTopWinsTheForeground();
    void clickLandsAndPointerStays_data();
    void clickLandsAndPointerStays();
    void pointShowsWindow_data();
    void pointShowsWindow();
    void moveWindowPlacesTheFrame_data();
    void moveWindowPlacesTheFrame();
    void primaryScreenSizeIsTheScreen();
    void alwaysOnTopTogglesInPlace_data();
    void alwaysOnTopTogglesInPlace();
    void alwaysOnTopStateFollowsOtherClients_data();
    void alwaysOnTopStateFollowsOtherClients();
    void vanishedWindowAnswersNothing();
    void foregroundWithoutWindowManager_data();
    void foregroundWithoutWindowManager();

private:
    // A window of the second program, shown and managed; its id.
    WindowSystem::WindowId startOther(const QString& title, QRect geometry = QRect());
    std::unique_ptr<QWidget> showOwn(const QString& title, QRect geometry);
    bool windowManagerRuns();
    QRect frameOnServer(Window window);
    std::vector<Atom> wmState(Window window);
    Window rawWindow(QRect geometry);
    Window inputOnlyCover(QRect geometry);
    void setNetName(Window window, const QByteArray& utf8);
    WindowSystem::WindowId activeOnServer();
    // Requests sent so far on the service's connection, which is Qt's.
    unsigned long requestsSent();
    bool isAboveOnServer(Window window);

    // Shared by the tests, so what it remembers from one row is still there in the next.
    // timeConnectionOpensWhenFirstNeeded makes its own service for that reason.
    std::unique_ptr<X11WindowSystem> m_windows;
    // Errors and events on this connection are separate from Qt's, and its requests do not count
    // in requestsSent.
    Display* m_probe = nullptr;
    // In order of starting: back() is the program started last, and tests use front() and back()
    // to tell the owners apart.
    std::vector<std::unique_ptr<QProcess>> m_others;
    std::vector<Window> m_rawWindows;
};

void X11WindowSystemTest::initTestCase()
{
    // The rest reads X properties and window ids, which have no meaning on another Qt platform.
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
    m_windows = std::make_unique<X11WindowSystem>();
    QVERIFY(m_windows->available());
    m_probe = XOpenDisplay(nullptr);
    QVERIFY(m_probe);
}

void X11WindowSystemTest::cleanupTestCase()
{
    // Still null if initTestCase stopped before the display was opened.
    if (m_probe)
        XCloseDisplay(m_probe);
}

void X11WindowSystemTest::cleanup()
{
    for (auto& other : m_others) {
        other->kill();
        // Waiting makes sure that the process has ended before the next row looks for windows by
        // title.
        other->waitForFinished();
    }
    m_others.clear();
    // These windows belong to the probe, so they are destroyed through the same connection that
    // made them.
    for (const Window window : m_rawWindows)
        XDestroyWindow(m_probe, window);
    m_rawWindows.clear();
    // XDestroyWindow only queues a request; this sends the queue and waits until the server has
    // handled it.
    XSync(m_probe, False);
}

// Returns only when the new window is in the foreground as well as present, so a caller may rely
// on it being the active one. 0 means that the program did not start or its window did not come to
// the front in time.
WindowSystem::WindowId X11WindowSystemTest::startOther(const QString& title, QRect geometry)
{
    auto process = std::make_unique<QProcess>();
    QStringList arguments { title };
    // A default QRect is not valid, so the program then gets the title alone and no position or
    // size.
    if (geometry.isValid())
        arguments << QString::number(geometry.x()) << QString::number(geometry.y())
                  << QString::number(geometry.width()) << QString::number(geometry.height());
    process->start(QStringLiteral(TITLED_WINDOW_PROGRAM), arguments);
    if (!process->waitForStarted())
        return 0;
    const qint64 pid = process->processId();
    // Stored before the wait, so cleanup ends the process even if its window never appears. The
    // process id is read first because the pointer is moved away here.
    m_others.push_back(std::move(process));
    WindowSystem::WindowId found = 0;
    // The result is not needed, since found stays 0 on a timeout and says the same.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            for (const auto window : m_windows->windowsTitled(toText(title))) {
                // The title alone is not enough: windowsTitledMatchExactly has a window of this
                // process with the same title, and the process id tells them apart.
                if (m_windows->windowProcess(window) == pid && m_windows->foregroundWindow() == window)
                    found = window;
            }
            return found != 0;
        },
        realEventWaitMs));
    return found;
}

// The geometry is that of the client area; a window manager adds its frame outside it. Null means
// that the window was not exposed in time. The caller owns the window, which disappears with the
// pointer.
std::unique_ptr<QWidget> X11WindowSystemTest::showOwn(const QString& title, QRect geometry)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->setGeometry(geometry);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// A window manager that follows the EWMH standard puts this property on the root window. Where it
// is missing the read returns no items, and the test that needs a bare display can go on.
bool X11WindowSystemTest::windowManagerRuns()
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_probe, DefaultRootWindow(m_probe),
                       XInternAtom(m_probe, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW, &type,
                       &format, &items, &remaining, &data);
    if (data)
        XFree(data);
    return items > 0;
}

// The outer frame as the server holds it: the child of the root that holds
// the window.
QRect X11WindowSystemTest::frameOnServer(Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window current = window;
    for (;;) {
        // The query fails for a window that no longer exists, and the caller then gets an empty
        // rectangle.
        if (!XQueryTree(m_probe, current, &root, &parent, &children, &count))
            return {};
        // Xlib allocates the list of children on each call although only the parent is of use
        // here, so it is freed in every round.
        if (children)
            XFree(children);
        // A window manager usually puts the client into a frame window of its own, perhaps several
        // deep. Climbing until the parent is the root finds the outermost one, or the window
        // itself if it has no frame.
        if (parent == root)
            break;
        current = parent;
    }
    XWindowAttributes attributes {};
    XGetWindowAttributes(m_probe, current, &attributes);
    // X leaves the border out of width and height, so it is added for both sides. A size of 300
    // with a border of 1 gives 302.
    return QRect(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                 attributes.height + 2 * attributes.border_width);
}

std::vector<Atom> X11WindowSystemTest::wmState(Window window)
{
    const auto atoms = property32(m_probe, window, "_NET_WM_STATE", XA_ATOM, 64);
    return std::vector<Atom>(atoms.begin(), atoms.end());
}

// A bare window of the test's own connection, never mapped.
Window X11WindowSystemTest::rawWindow(QRect geometry)
{
    const Window window = XCreateSimpleWindow(m_probe, DefaultRootWindow(m_probe), geometry.x(), geometry.y(),
                                              static_cast<unsigned>(geometry.width()),
                                              static_cast<unsigned>(geometry.height()), 0, 0, 0);
    // Listed for cleanup. The request may still be waiting in the queue, so callers sync before
    // the service looks at the window.
    m_rawWindows.push_back(window);
    return window;
}

// An override-redirect window of the test's own client that draws nothing
// and only takes input, raised over everything.
Window X11WindowSystemTest::inputOnlyCover(QRect geometry)
{
    XSetWindowAttributes attributes {};
    // Override-redirect tells the window manager to leave the window alone, so it gets no frame
    // and stays where it was put.
    attributes.override_redirect = True;
    const Window window
        = XCreateWindow(m_probe, DefaultRootWindow(m_probe), geometry.x(), geometry.y(),
                        static_cast<unsigned>(geometry.width()), static_cast<unsigned>(geometry.height()), 0,
                        CopyFromParent, InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
    m_rawWindows.push_back(window);
    XMapRaised(m_probe, window);
    XSync(m_probe, False);
    return window;
}

void X11WindowSystemTest::setNetName(Window window, const QByteArray& utf8)
{
    const Atom name = XInternAtom(m_probe, "_NET_WM_NAME", False);
    // A null array removes the property, so the older WM_NAME is the only title left. An empty
    // array that is not null would set an empty title instead.
    if (utf8.isNull())
        XDeleteProperty(m_probe, window, name);
    else
        XChangeProperty(m_probe, window, name, XInternAtom(m_probe, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.constData()), static_cast<int>(utf8.size()));
    XSync(m_probe, False);
}

WindowSystem::WindowId X11WindowSystemTest::activeOnServer() { return activeWindowOnServer(m_probe); }

unsigned long X11WindowSystemTest::requestsSent()
{
    Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    // NextRequest is a running serial number, so only the difference between two readings means
    // something: equal readings stand for no request in between.
    return NextRequest(display);
}

bool X11WindowSystemTest::isAboveOnServer(Window window)
{
    const Atom above = XInternAtom(m_probe, "_NET_WM_STATE_ABOVE", False);
    const auto atoms = wmState(window);
    return std::find(atoms.begin(), atoms.end(), above) != atoms.end();
}

void X11WindowSystemTest::titleReadBack_data()
{
    // netName: _NET_WM_NAME in UTF-8, or null for none; wmName: WM_NAME in
    // the encoding the row names (UTF-8 bytes given for compound text).
    QTest::addColumn<QByteArray>("netName");
    QTest::addColumn<QString>("wmNameKind");
    QTest::addColumn<QByteArray>("wmName");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray help = QByteArray(helpTitle);
    const QByteArray helpGbk = QByteArray::fromStdString(gbk(helpTitle));
    QTest::newRow("UTF-8 name") << help << QString() << QByteArray() << helpGbk;
    // With both properties set, the service has to prefer the UTF-8 one and ignore "other".
    QTest::newRow("UTF-8 name before WM_NAME")
        << help << QStringLiteral("STRING") << QByteArray("other") << helpGbk;
    // The type STRING means Latin-1, where the byte E9 is é. Read as UTF-8 it would be invalid.
    QTest::newRow("Latin-1 WM_NAME") << QByteArray() << QStringLiteral("STRING") << QByteArray("Caf\xe9")
                                     << QByteArray::fromStdString(gbk("Café"));
    QTest::newRow("compound text WM_NAME") << QByteArray() << QStringLiteral("COMPOUND_TEXT") << help << helpGbk;
    // The character is replaced by a single "?", in line with the conversion rules of the GBK
    // text.
    QTest::newRow("character GBK lacks")
        << QByteArray("帮助 😀") << QString() << QByteArray() << QByteArray::fromStdString(gbk("帮助 ") + "?");
    QTest::newRow("no name at all") << QByteArray() << QString() << QByteArray() << QByteArray();
}

void X11WindowSystemTest::titleReadBack()
{
    QFETCH(QByteArray, netName);
    QFETCH(QString, wmNameKind);
    QFETCH(QByteArray, wmName);
    QFETCH(QByteArray, expected);

    const Window window = rawWindow(QRect(10, 10, 50, 50));
    // Null leaves the property off the window altogether, which is what the WM_NAME rows need.
    if (!netName.isNull())
        XChangeProperty(m_probe, window, XInternAtom(m_probe, "_NET_WM_NAME", False),
                        XInternAtom(m_probe, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(netName.constData()),
                        static_cast<int>(netName.size()));
    if (wmNameKind == QLatin1String("STRING")) {
        XChangeProperty(m_probe, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(wmName.constData()),
                        static_cast<int>(wmName.size()));
    } else if (wmNameKind == QLatin1String("COMPOUND_TEXT")) {
        char* list[] = { wmName.data() };
        XTextProperty text {};
        // Success means that the whole text could be converted; a positive result would give the
        // number of characters that could not.
        QCOMPARE(Xutf8TextListToTextProperty(m_probe, list, 1, XCompoundTextStyle, &text), Success);
        QCOMPARE(text.encoding, XInternAtom(m_probe, "COMPOUND_TEXT", False));
        XSetWMName(m_probe, window, &text);
        // The value was allocated by Xlib, and the window has its own copy in the server by now.
        XFree(text.value);
    }
    // The service reads through another connection, and the server keeps order only within one
    // connection. Without this the title could be read before it is set.
    XSync(m_probe, False);

    QCOMPARE(QByteArray::fromStdString(m_windows->windowTitle(window)), expected);
}

void X11WindowSystemTest::foregroundIsTheActiveWindow()
{
    const auto other = startOther(QString::fromUtf8(helpTitle));
    QVERIFY(other);
    QCOMPARE(m_windows->foregroundWindow(), other);
    QCOMPARE(m_windows->windowTitle(other), gbk(helpTitle));
    QCOMPARE(m_windows->windowProcess(other), m_others.back()->processId());

    auto own = showOwn(QStringLiteral("trainer"), QRect(400, 300, 300, 200));
    QVERIFY(own);
    own->activateWindow();
    // Activation is a request to the window manager, so the answer changes only after a round trip
    // and has to be polled.
    QTRY_COMPARE(m_windows->foregroundWindow(), own->winId());
    QCOMPARE(m_windows->windowTitle(own->winId()), Text("trainer"));
    QCOMPARE(m_windows->windowProcess(own->winId()), QCoreApplication::applicationPid());
}

void X11WindowSystemTest::foregroundFollowsTheServer_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("another window activated") << QStringLiteral("activate");
    QTest::newRow("title renamed") << QStringLiteral("rename");
    QTest::newRow("UTF-8 title taken away, WM_NAME renamed") << QStringLiteral("WM_NAME");
    QTest::newRow("renamed while another window was in front") << QStringLiteral("rename behind");
    QTest::newRow("window in front closed") << QStringLiteral("close");
}

// The foreground window and its title are what the server holds after every
// kind of change, and asking again while nothing changes costs no request.
void X11WindowSystemTest::foregroundFollowsTheServer()
{
    QFETCH(QString, change);
    const auto first = startOther(QStringLiteral("first"), QRect(50, 50, 300, 200));
    QVERIFY(first);
    // Asking before the change gives the service a title to remember, so a stale one would show
    // after the rename.
    QCOMPARE(m_windows->windowTitle(first), Text("first"));

    // These defaults fit the "rename" and "rename behind" rows, where the first window ends in
    // front under the help title. The other branches replace what differs.
    WindowSystem::WindowId front = first;
    Text title = gbk(helpTitle);
    if (change == QLatin1String("activate")) {
        front = startOther(QStringLiteral("second"), QRect(400, 50, 300, 200));
        QVERIFY(front);
        title = "second";
    } else if (change == QLatin1String("rename")) {
        setNetName(first, QByteArray(helpTitle));
    } else if (change == QLatin1String("WM_NAME")) {
        // With the UTF-8 name gone, the service has to fall back to WM_NAME and not keep the old
        // title.
        setNetName(first, QByteArray());
        XStoreName(m_probe, first, "plain");
        XSync(m_probe, False);
        title = "plain";
    } else if (change == QLatin1String("rename behind")) {
        const auto second = startOther(QStringLiteral("second"), QRect(400, 50, 300, 200));
        QVERIFY(second);
        // The service now looks at the second window, so the rename of the first happens while
        // that one is out of its sight.
        QCOMPARE(m_windows->windowTitle(second), Text("second"));
        setNetName(first, QByteArray(helpTitle));
        // Lets the news of the rename pass while the window is still behind. Only then is it
        // brought forward, when the new title must be known.
        QTest::qWait(settleMs);
        m_windows->bringToTop(first);
    } else if (change == QLatin1String("close")) {
        // The second window has to be in front and its title read before its process is killed;
        // the foreground should then return to the first.
        QVERIFY(startOther(QStringLiteral("second"), QRect(400, 50, 300, 200)));
        QCOMPARE(m_windows->windowTitle(m_windows->foregroundWindow()), Text("second"));
        m_others.back()->kill();
        m_others.back()->waitForFinished();
        title = "first";
    }
    QTRY_COMPARE(m_windows->foregroundWindow(), front);
    QTRY_COMPARE(m_windows->windowTitle(front), title);
    QCOMPARE(activeOnServer(), front);

    // At most two programs run here, so the window in front belongs either to the first or to the
    // last one started.
    const qint64 owner = (front == first ? m_others.front() : m_others.back())->processId();
    QCOMPARE(m_windows->windowProcess(front), owner);

    QTest::qWait(settleMs);
    // One more question after the wait lets the service do any refresh that a late event made
    // necessary, before counting starts.
    static_cast<void>(m_windows->windowTitle(m_windows->foregroundWindow()));
    const unsigned long before = requestsSent();
    for (int tick = 0; tick < quietTicks; ++tick) {
        // qWait runs the event loop, so the service gets its events as it would in the program. A
        // busy loop would not show whether they cause requests.
        QTest::qWait(TimerPeriods::helpWatchMs);
        const auto seen = m_windows->foregroundWindow();
        QCOMPARE(seen, front);
        QCOMPARE(m_windows->windowTitle(seen), title);
        QCOMPARE(m_windows->windowProcess(seen), owner);
    }
    QCOMPARE(requestsSent(), before);
}

void X11WindowSystemTest::timeConnectionOpensWhenFirstNeeded()
{
    const auto connections = [] {
        int sockets = 0;
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        // The entries are links to names such as "socket:[123]", which are not real paths.
        // QDir::System is needed to have such links listed.
        for (const QString& entry : descriptors.entryList(QDir::Files | QDir::System)) {
            // Qt returns the target as an absolute path, so the text is searched for and not
            // expected at the start.
            if (QFileInfo(descriptors.filePath(entry)).symLinkTarget().contains(QLatin1String("socket:")))
                ++sockets;
        }
        return sockets;
    };
    auto own = showOwn(QStringLiteral("trainer"), QRect(100, 100, 300, 200));
    QVERIFY(own);
    // Counted after the window is shown, so that connections opened by Qt for it do not fall into
    // the difference.
    const int before = connections();
    {
        // A new service, because the shared one may already have opened its second connection in
        // an earlier test.
        X11WindowSystem windows;
        const auto front = windows.foregroundWindow();
        static_cast<void>(windows.windowTitle(front));
        static_cast<void>(windows.frameGeometry(own->winId()));
        // Reading the foreground, a title and a frame must do without the extra connection.
        QCOMPARE(connections(), before);
        windows.bringToTop(own->winId());
        QCOMPARE(connections(), before + 1);
    }
    // The service has been destroyed at the end of the block and must have closed its connection
    // with it.
    QCOMPARE(connections(), before);
}

void X11WindowSystemTest::windowsTitledMatchExactly()
{
    auto own = showOwn(QString::fromUtf8(helpTitle), QRect(50, 50, 200, 150));
    auto ownOther = showOwn(QStringLiteral("trainer"), QRect(300, 50, 200, 150));
    QVERIFY(own && ownOther);
    const auto other = startOther(QString::fromUtf8(helpTitle));
    QVERIFY(other);

    auto titled = m_windows->windowsTitled(gbk(helpTitle));
    // The order of the windows is not part of what is promised, so both lists are sorted before
    // they are compared.
    std::sort(titled.begin(), titled.end());
    std::vector<WindowSystem::WindowId> expected { own->winId(), other };
    std::sort(expected.begin(), expected.end());
    QCOMPARE(titled, expected);
    // The same characters without spaces, and then with one space too many, must find nothing:
    // titles are compared whole and as they are.
    QVERIFY(m_windows->windowsTitled(gbk("使用说明")).empty());
    QVERIFY(m_windows->windowsTitled(gbk("使  用 说 明")).empty());
    QCOMPARE(m_windows->windowsTitled(Text("trainer")), std::vector<WindowSystem::WindowId> { ownOther->winId() });
}

void X11WindowSystemTest::bringToTopWinsTheForeground_data()
{
    QTest::addColumn<bool>("otherProgramInFront");
    QTest::newRow("another program in front") << true;
    QTest::newRow("a second window of ours in front") << false;
}

void X11WindowSystemTest::bringToTopWinsTheForeground()
{
    QFETCH(bool, otherProgramInFront);
    auto own = showOwn(QStringLiteral("trainer"), QRect(100, 100, 400, 300));
    QVERIFY(own);
    std::unique_ptr<QWidget> second;
    // startOther returns once its window is in front, so this branch needs no activation of its
    // own. The other window is larger and starts further up and left, so it covers the trainer.
    if (otherProgramInFront) {
        QVERIFY(startOther(QStringLiteral("other"), QRect(50, 50, 600, 500)));
    } else {
        second = showOwn(QStringLiteral("second"), QRect(50, 50, 600, 500));
        QVERIFY(second);
        second->activateWindow();
        QTRY_COMPARE(m_windows->foregroundWindow(), second->winId());
    }
    // Makes sure that there is something to win; otherwise bringToTop could pass by doing nothing.
    QVERIFY(m_windows->foregroundWindow() != own->winId());

    m_windows->bringToTop(own->winId());
    QTRY_COMPARE(m_windows->foregroundWindow(), own->winId());
    // Being active is not the same as being raised, so the centre must also be free of the window
    // that covered it.
    QTRY_VERIFY(m_windows->pointShowsWindow(own->winId(), own->geometry().center()));
}

void X11WindowSystemTest::clickLandsAndPointerStays_data()
{
    QTest::addColumn<QPoint>("offset"); // from the window's top-left corner on the screen
    QTest::newRow("near the middle") << QPoint(270, 180);
    QTest::newRow("near a corner") << QPoint(3, 3);
}

void X11WindowSystemTest::clickLandsAndPointerStays()
{
    QFETCH(QPoint, offset);
    auto own = showOwn(QStringLiteral("trainer"), QRect(200, 150, 523, 375));
    QVERIFY(own);
    // A click goes to whatever lies at the point, so the test waits until that is the trainer. The
    // position is worked out anew on each try, as the window manager may still be moving the
    // window.
    QTRY_VERIFY(m_windows->pointShowsWindow(own->winId(), own->mapToGlobal(offset)));
    const QPoint point = own->mapToGlobal(offset);
    EventRecorder<QPoint> presses(QEvent::MouseButtonPress, screenPosition);
    EventRecorder<QPoint> releases(QEvent::MouseButtonRelease, screenPosition);
    presses.watch(own.get());
    releases.watch(own.get());

    m_windows->clickAt(point);

    // The release comes after the press, so once it has been seen, both recorders can be compared
    // without waiting further.
    QTRY_COMPARE(releases.seen.size(), std::size_t { 1 });
    // Comparing the whole list also shows that there was just one press, at the exact screen
    // position.
    QCOMPARE(presses.seen, std::vector<QPoint> { point });
    QCOMPARE(releases.seen, std::vector<QPoint> { point });
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(m_probe, DefaultRootWindow(m_probe), &root, &child, &rootX, &rootY, &x, &y, &mask);
    // The pointer is left where the click was and not put back to its earlier place.
    QCOMPARE(QPoint(rootX, rootY), point);
    // Button 1 must not be left pressed, or the next movement would count as dragging.
    QCOMPARE(mask & Button1Mask, 0u);
}

void X11WindowSystemTest::pointShowsWindow_data()
{
    // "", "own", "other" or "input only": who puts a window over the target,
    // the last an invisible one of another client that only takes input
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QPoint>("coverOffset"); // of the cover's top-left from the target's
    QTest::addColumn<QString>("point"); // "client", "title bar" or "outside"
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("expected");

    QTest::newRow("nothing over it") << QString() << QPoint() << QStringLiteral("client") << false << true;
    QTest::newRow("on its title bar") << QString() << QPoint() << QStringLiteral("title bar") << false << true;
    QTest::newRow("outside its frame") << QString() << QPoint() << QStringLiteral("outside") << false << false;
    QTest::newRow("hidden") << QString() << QPoint() << QStringLiteral("client") << true << false;
    QTest::newRow("covered by our own window")
        << QStringLiteral("own") << QPoint(100, 80) << QStringLiteral("client") << false << false;
    QTest::newRow("covered by another program")
        << QStringLiteral("other") << QPoint(100, 80) << QStringLiteral("client") << false << false;
    QTest::newRow("another program beside the point")
        << QStringLiteral("other") << QPoint(350, 0) << QStringLiteral("client") << false << true;
    QTest::newRow("covered by a window that only takes input")
        << QStringLiteral("input only") << QPoint(100, 80) << QStringLiteral("client") << false << false;
    QTest::newRow("a window that only takes input beside the point")
        << QStringLiteral("input only") << QPoint(350, 0) << QStringLiteral("client") << false << true;
}

void X11WindowSystemTest::pointShowsWindow()
{
    QFETCH(QString, cover);
    QFETCH(QPoint, coverOffset);
    QFETCH(QString, point);
    QFETCH(bool, hidden);
    QFETCH(bool, expected);

    constexpr QRect targetPlace(200, 150, 523, 375);
    constexpr QPoint clickOffset(270, 180);
    constexpr QSize coverSize(300, 250);
    auto target = showOwn(QStringLiteral("trainer"), targetPlace);
    QVERIFY(target);
    const auto id = target->winId();
    // Window 0 gives the answer for no window, so the test waits until the real one has a frame
    // that differs from it.
    QTRY_VERIFY(m_windows->frameGeometry(id) != m_windows->frameGeometry(0));
    const QRect frame = m_windows->frameGeometry(id);
    QPoint screenPoint = target->mapToGlobal(clickOffset);
    // Halfway between the top of the frame and the top of the client area lies the title bar, a
    // part that belongs to the frame and not to the window itself.
    if (point == QLatin1String("title bar"))
        screenPoint
            = QPoint(frame.left() + clickOffset.x(), (frame.top() + target->mapToGlobal(QPoint()).y()) / 2);
    else if (point == QLatin1String("outside"))
        screenPoint = QPoint(frame.right() + 20, frame.top() + clickOffset.y());
    // Checks the test's own arithmetic before anything is asked about the point; on a display
    // without window frames the title bar would have no height.
    QVERIFY(frame.contains(screenPoint) == (point != QLatin1String("outside")));

    std::unique_ptr<QWidget> ownCover;
    // Placed so that the point lies about coverOffset inside the cover. With (100, 80) it falls
    // well within the 300 by 250 cover. With (350, 0) the cover starts 350 to the left and is only
    // 300 wide, so it ends some 50 pixels short of the point.
    const QRect coverPlace(frame.topLeft() + clickOffset - coverOffset, coverSize);
    if (cover == QLatin1String("own")) {
        ownCover = showOwn(QStringLiteral("cover"), coverPlace);
        QVERIFY(ownCover);
    } else if (cover == QLatin1String("other")) {
        QVERIFY(startOther(QStringLiteral("cover"), coverPlace));
    } else if (cover == QLatin1String("input only")) {
        inputOnlyCover(coverPlace);
    }
    if (hidden) {
        target->hide();
        QTRY_VERIFY(!m_windows->pointShowsWindow(id, screenPoint));
    }
    if (expected)
        QTest::qWait(settleMs); // a cover that wrongly lands over the point would show by now
    // Polled because covers and hiding take effect only after the server and the window manager
    // have dealt with them.
    QTRY_COMPARE(m_windows->pointShowsWindow(id, screenPoint), expected);
}

void X11WindowSystemTest::moveWindowPlacesTheFrame_data()
{
    QTest::addColumn<QRect>("place"); // empty: the whole primary screen
    QTest::newRow("the whole screen") << QRect();
    QTest::newRow("a smaller place") << QRect(120, 90, 500, 400);
}

void X11WindowSystemTest::moveWindowPlacesTheFrame()
{
    QFETCH(QRect, place);
    // A row with an empty place stands for the whole screen, whose size is known only at run time
    // and not when the table is filled.
    if (place.isNull())
        place = QRect(QPoint(0, 0), m_windows->primaryScreenSize());
    const auto other = startOther(QString::fromUtf8(helpTitle), QRect(300, 300, 250, 150));
    QVERIFY(other);
    // The service and the server have to agree before the move too, so a later match cannot come
    // from the requested place alone.
    QCOMPARE(m_windows->frameGeometry(other), frameOnServer(other));

    m_windows->moveWindow(other, place);

    // The rectangle is that of the outer frame, so the client area ends up smaller by the
    // decorations.
    QTRY_COMPARE(frameOnServer(other), place);
    QTRY_COMPARE(m_windows->frameGeometry(other), place);
}

void X11WindowSystemTest::primaryScreenSizeIsTheScreen()
{
    const int screen = DefaultScreen(m_probe);
    QCOMPARE(m_windows->primaryScreenSize(), QSize(DisplayWidth(m_probe, screen), DisplayHeight(m_probe, screen)));
}

void X11WindowSystemTest::alwaysOnTopTogglesInPlace_data()
{
    QTest::addColumn<bool>("beforeShowing");
    QTest::addColumn<QList<bool>>("settings");
    QTest::newRow("on") << false << QList<bool> { true };
    QTest::newRow("on, then off") << false << QList<bool> { true, false };
    QTest::newRow("off, then on again") << false << QList<bool> { true, false, true };
    QTest::newRow("on before the window is shown") << true << QList<bool> { true };
    QTest::newRow("on and off before the window is shown") << true << QList<bool> { true, false };
}

void X11WindowSystemTest::alwaysOnTopTogglesInPlace()
{
    QFETCH(bool, beforeShowing);
    QFETCH(QList<bool>, settings);
    const Atom above = XInternAtom(m_probe, "_NET_WM_STATE_ABOVE", False);
    const auto isAbove = [&](Window window) {
        const auto atoms = wmState(window);
        return std::find(atoms.begin(), atoms.end(), above) != atoms.end();
    };

    QWidget window;
    window.setWindowTitle(QStringLiteral("trainer"));
    window.setGeometry(150, 120, 400, 300);
    // winId creates the native window at once, so the state can be set while it has not been shown
    // yet.
    const auto id = window.winId();
    if (beforeShowing) {
        for (const bool onTop : settings)
            m_windows->setAlwaysOnTop(id, onTop);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(m_windows->frameGeometry(id).isValid());
    if (beforeShowing) {
        QTRY_COMPARE(isAbove(id), settings.back());
        // The state must also last: the window manager takes over the window when it is shown and
        // could still change it after the first match.
        QTest::qWait(settleMs);
        QCOMPARE(isAbove(id), settings.back());
        // The checks below compare a shown window with itself before and after, which has no
        // meaning for these rows.
        return;
    }

    QTest::qWait(settleMs);
    const QRect frameBefore = m_windows->frameGeometry(id);
    // Events for the probe are chosen separately from Qt's, so this does not disturb the widget.
    // From here on the server reports unmapping and reparenting to the probe as well.
    XSelectInput(m_probe, id, StructureNotifyMask);
    XSync(m_probe, False);
    for (const bool onTop : settings) {
        m_windows->setAlwaysOnTop(id, onTop);
        // Each setting is awaited before the next is sent; otherwise on and off in quick
        // succession could pass without either having worked.
        QTRY_COMPARE(isAbove(id), onTop);
    }
    QTest::qWait(settleMs);
    QCOMPARE(m_windows->frameGeometry(id), frameBefore);
    // A changed id would mean that the native window had been made anew, as happens when window
    // flags are changed through some toolkits.
    QCOMPARE(window.winId(), id);
    XEvent event;
    // Looks through the events that have arrived without waiting for one, which is why the
    // settling time above has to come first.
    QVERIFY2(!XCheckTypedWindowEvent(m_probe, id, UnmapNotify, &event), "the window was unmapped");
    QVERIFY2(!XCheckTypedWindowEvent(m_probe, id, ReparentNotify, &event), "the window was taken from its frame");
}

void X11WindowSystemTest::alwaysOnTopStateFollowsOtherClients_data()
{
    QTest::addColumn<bool>("setting"); // what the service asks
    QTest::addColumn<bool>("otherClientSets"); // what another client then asks of the window manager
    QTest::newRow("taken away by another client") << true << false;
    QTest::newRow("given by another client") << false << true;
}

// What the service says of the window's state is what the window manager
// last made of it, whoever asked; asking again while nothing changes costs
// no request.
void X11WindowSystemTest::alwaysOnTopStateFollowsOtherClients()
{
    QFETCH(bool, setting);
    QFETCH(bool, otherClientSets);
    auto own = showOwn(QStringLiteral("trainer"), QRect(150, 120, 400, 300));
    QVERIFY(own);
    const auto id = own->winId();
    QTRY_VERIFY(m_windows->frameGeometry(id).isValid());
    m_windows->setAlwaysOnTop(id, setting);
    // Compared at once and without polling: the service answers with its own request right away,
    // before the window manager has carried it out.
    QCOMPARE(m_windows->isAlwaysOnTop(id), setting);
    QTRY_COMPARE(isAboveOnServer(id), setting);
    QTest::qWait(settleMs);
    // After the events have come in, the answer must still agree with what was asked.
    QCOMPARE(m_windows->isAlwaysOnTop(id), setting);

    // The message is the EWMH request to change a window's state. The zeroed structure leaves l[2]
    // at 0, which means that there is no second state to change.
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = id;
    message.xclient.message_type = XInternAtom(m_probe, "_NET_WM_STATE", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = otherClientSets ? 1 : 0; // add or remove
    message.xclient.data.l[1] = static_cast<long>(XInternAtom(m_probe, "_NET_WM_STATE_ABOVE", False));
    message.xclient.data.l[3] = 2; // as a pager would, for the user
    // Such requests go to the root window and not to the window concerned, and these two masks
    // deliver them to the window manager.
    XSendEvent(m_probe, DefaultRootWindow(m_probe), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    XSync(m_probe, False);
    QTRY_COMPARE(isAboveOnServer(id), otherClientSets);
    QTRY_COMPARE(m_windows->isAlwaysOnTop(id), otherClientSets);

    QTest::qWait(settleMs);
    // Takes up any refresh still due, so that the ticks below start from a settled state.
    static_cast<void>(m_windows->isAlwaysOnTop(id));
    const unsigned long before = requestsSent();
    for (int tick = 0; tick < quietTicks; ++tick) {
        QTest::qWait(TimerPeriods::helpWatchMs);
        QCOMPARE(m_windows->isAlwaysOnTop(id), otherClientSets);
    }
    QCOMPARE(requestsSent(), before);
}

void X11WindowSystemTest::vanishedWindowAnswersNothing()
{
    const Window gone = rawWindow(QRect(0, 0, 10, 10));
    XStoreName(m_probe, gone, helpTitle);
    XDestroyWindow(m_probe, gone);
    // The window is already destroyed, so cleanup must not destroy it a second time. It is the
    // only one on the list here.
    m_rawWindows.clear();
    // The window has to be gone from the server before the service is asked about its id.
    XSync(m_probe, False);

    QCOMPARE(m_windows->windowTitle(gone), Text());
    QCOMPARE(m_windows->windowProcess(gone), std::int64_t { 0 });
    QCOMPARE(m_windows->frameGeometry(gone), QRect());
    QVERIFY(!m_windows->pointShowsWindow(gone, QPoint(5, 5)));
    // None of these has a result to check. They must merely not end the program or break the
    // connection, which the questions below then show.
    m_windows->bringToTop(gone);
    m_windows->moveWindow(gone, QRect(0, 0, 100, 100));
    m_windows->setAlwaysOnTop(gone, true);
    m_windows->setAlwaysOnTop(gone, false);
    QVERIFY(m_windows->available()); // still here, and still answering
    auto own = showOwn(QStringLiteral("trainer"), QRect(100, 100, 200, 100));
    QVERIFY(own);
    QCOMPARE(m_windows->windowTitle(own->winId()), Text("trainer"));
}

void X11WindowSystemTest::foregroundWithoutWindowManager_data()
{
    QTest::addColumn<QString>("focus"); // "client", "child", "pointer root" or "none"
    QTest::addColumn<bool>("expectOwn");
    QTest::newRow("focus on the window") << QStringLiteral("client") << true;
    QTest::newRow("focus on a child of the window") << QStringLiteral("child") << true;
    QTest::newRow("focus follows the pointer") << QStringLiteral("pointer root") << true;
    QTest::newRow("no focus") << QStringLiteral("none") << false;
}

// Where no window manager keeps the active window, the input focus tells;
// bringToTop then hands the focus over itself.
void X11WindowSystemTest::foregroundWithoutWindowManager()
{
    if (windowManagerRuns())
        QSKIP("needs a display without a window manager");
    QFETCH(QString, focus);
    QFETCH(bool, expectOwn);

    auto own = showOwn(QStringLiteral("trainer"), QRect(100, 100, 300, 200));
    QVERIFY(own);
    const auto id = own->winId();
    // Without a window manager there is no list of managed windows to read, and the window must
    // still be found by its title.
    QCOMPARE(m_windows->windowsTitled(Text("trainer")), std::vector<WindowSystem::WindowId> { id });
    const Window child = XCreateSimpleWindow(m_probe, id, 10, 10, 50, 50, 0, 0, 0);
    // The server gives the focus only to a window that is viewable, so the child has to be mapped
    // before the "child" row uses it.
    XMapWindow(m_probe, child);
    XSync(m_probe, False);

    if (focus == QLatin1String("client"))
        XSetInputFocus(m_probe, id, RevertToNone, CurrentTime);
    else if (focus == QLatin1String("child"))
        XSetInputFocus(m_probe, child, RevertToNone, CurrentTime);
    else if (focus == QLatin1String("pointer root")) {
        // The window covers 100 to 399 across and 100 to 299 down, so the pointer at (150, 150) is
        // over it. It is over the child too, which spans 110 to 159, and the answer must still be
        // the window.
        XWarpPointer(m_probe, None, DefaultRootWindow(m_probe), 0, 0, 0, 0, 150, 150);
        XSetInputFocus(m_probe, PointerRoot, RevertToNone, CurrentTime);
    } else
        XSetInputFocus(m_probe, None, RevertToNone, CurrentTime);
    XSync(m_probe, False);
    QCOMPARE(m_windows->foregroundWindow(), expectOwn ? id : WindowSystem::WindowId { 0 });

    // Takes the focus away in every row, so that bringToTop has to set it and cannot profit from
    // the row's earlier state.
    XSetInputFocus(m_probe, None, RevertToNone, CurrentTime);
    XSync(m_probe, False);
    m_windows->bringToTop(id);
    // No polling is needed here, as no window manager stands between the request and its effect.
    QCOMPARE(m_windows->foregroundWindow(), id);
    // The child is not on the list that cleanup works through, so it is destroyed here.
    XDestroyWindow(m_probe, child);
    XSync(m_probe, False);
}

// The macro makes the QApplication before the test object, so m_windows is destroyed while Qt's X
// connection is still open.
QTEST_MAIN(X11WindowSystemTest)
#include "X11WindowSystemTest.moc"
