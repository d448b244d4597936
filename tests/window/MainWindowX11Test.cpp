// SPDX-License-Identifier: GPL-3.0-or-later
// The window's outer size and place under a real window manager (or none),
// read back from the X server through a connection of the test's own.
#include "platform/X11WindowSystem.h"
#include "window/MainWindow.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Brings X11's headers, so it comes after Qt's.
#include "tests/support/X11Properties.h"

namespace {

// Long enough for a late fit to show, were one to come.
constexpr int settleMs = 600;

} // namespace

class MainWindowX11Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void framedAtTheTemplateSizeFromTheFirstMap();

private:
    std::optional<QMargins> toldFrame(Window window);
    bool managerTellsBeforeMapping();
    bool managerRuns();

    Display* m_probe = nullptr;
};

void MainWindowX11Test::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
    m_probe = XOpenDisplay(nullptr);
    QVERIFY(m_probe);
}

void MainWindowX11Test::cleanupTestCase()
{
    if (m_probe)
        XCloseDisplay(m_probe);
}

std::optional<QMargins> MainWindowX11Test::toldFrame(Window window)
{
    return frameExtentsOnServer(m_probe, window);
}

bool MainWindowX11Test::managerTellsBeforeMapping()
{
    return propertyHoldsAtom(m_probe, DefaultRootWindow(m_probe), "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS");
}

bool MainWindowX11Test::managerRuns()
{
    return XGetSelectionOwner(m_probe, XInternAtom(m_probe, "WM_S0", False)) != None;
}

void MainWindowX11Test::framedAtTheTemplateSizeFromTheFirstMap()
{
    X11WindowSystem windows;
    MainWindow w(windows);
    const auto client = static_cast<Window>(w.winId());
    XSelectInput(m_probe, client, StructureNotifyMask);
    XSync(m_probe, False);

    w.createAndShow();

    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(settleMs);
    XSync(m_probe, False);
    bool mapped = false;
    int resizesAfterMap = 0;
    QSize size;
    while (XPending(m_probe)) {
        XEvent event;
        XNextEvent(m_probe, &event);
        if (event.type == MapNotify && event.xmap.window == client)
            mapped = true;
        if (event.type == ConfigureNotify && event.xconfigure.window == client) {
            const QSize now(event.xconfigure.width, event.xconfigure.height);
            if (mapped && now != size)
                ++resizesAfterMap;
            size = now;
        }
    }
    QVERIFY(mapped);

    // What the learner sees: the client and the frame the manager drew.
    XWindowAttributes attributes {};
    QVERIFY(XGetWindowAttributes(m_probe, client, &attributes));
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(m_probe, client, DefaultRootWindow(m_probe), 0, 0, &x, &y, &child);
    const std::optional<QMargins> frame = toldFrame(client);
    QVERIFY2(frame || !managerRuns(), "the window manager tells no frame");
    const QRect outer = QRect(x, y, attributes.width, attributes.height).marginsAdded(frame.value_or(QMargins()));

    QCOMPARE(outer.width(), MainWindow::outerWidth);
    if (outer.height() != MainWindow::outerHeight) {
        // A title bar too tall for the template: the client area is what the units need.
        QVERIFY(outer.height() > MainWindow::outerHeight);
        QCOMPARE(attributes.height, w.menuBar()->height() + w.centralWidget()->minimumHeight());
    }
    const QRect screen(0, 0, DisplayWidth(m_probe, DefaultScreen(m_probe)),
                       DisplayHeight(m_probe, DefaultScreen(m_probe)));
    QVERIFY2(std::abs(outer.center().x() - screen.center().x()) <= 1
                 && std::abs(outer.center().y() - screen.center().y()) <= 1,
             qPrintable(QStringLiteral("frame at %1,%2").arg(outer.x()).arg(outer.y())));
    if (managerTellsBeforeMapping() || !managerRuns())
        QCOMPARE(resizesAfterMap, 0);
    else
        qInfo("the window manager told the frame only once the window was mapped: %d resize(s) after the map",
              resizesAfterMap);
}

QTEST_MAIN(MainWindowX11Test)
#include "MainWindowX11Test.moc"
