// SPDX-License-Identifier: GPL-3.0-or-later
// The window's outer size and place under a real window manager (or none),
// read back from the X server through a connection of the test's own.
#include "platform/X11WindowSystem.h"
#include "window/MainWindow.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cmath>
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
    void keepsItsPlaceAcrossHideAndShow_data();
    void keepsItsPlaceAcrossHideAndShow();
    void largerThanTheScreenShowsItsTopLeftCorner();

private:
    std::optional<QMargins> toldFrame(Window window);
    // The client area on the screen, as the server has it.
    QRect clientOnServer(Window window);
    // The client area with the frame the manager tells around it.
    QRect outerOnServer(Window window);
    bool mappedOnServer(Window window);
    // Shown, framed and at rest: the first fit and placement are done.
    void showAndSettle(MainWindow& w);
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

QRect MainWindowX11Test::clientOnServer(Window window)
{
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(m_probe, window, &attributes))
        return {};
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(m_probe, window, DefaultRootWindow(m_probe), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

QRect MainWindowX11Test::outerOnServer(Window window)
{
    return clientOnServer(window).marginsAdded(toldFrame(window).value_or(QMargins()));
}

bool MainWindowX11Test::mappedOnServer(Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(m_probe, window, &attributes) && attributes.map_state == IsViewable;
}

void MainWindowX11Test::showAndSettle(MainWindow& w)
{
    w.createAndShow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(settleMs);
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

void MainWindowX11Test::keepsItsPlaceAcrossHideAndShow_data()
{
    QTest::addColumn<QPoint>("moveBy");
    QTest::newRow("centred") << QPoint();
    QTest::newRow("where the learner moved it") << QPoint(-211, 157);
}

void MainWindowX11Test::keepsItsPlaceAcrossHideAndShow()
{
    QFETCH(QPoint, moveBy);
    X11WindowSystem windows;
    MainWindow w(windows);
    showAndSettle(w);
    const auto client = static_cast<Window>(w.winId());
    if (!moveBy.isNull()) {
        // As a drag ends: the window manager moves the frame.
        const QRect before = clientOnServer(client);
        XMoveWindow(m_probe, client, before.x() + moveBy.x(), before.y() + moveBy.y());
        XSync(m_probe, False);
        QTRY_VERIFY(clientOnServer(client).topLeft() != before.topLeft());
        QTest::qWait(settleMs);
    }
    const QRect place = clientOnServer(client);
    // Twice: a manager that loses a title bar's height at each round
    // (mutter) shows it at the first already, and one that gets it back at
    // the second would hide it from a single round.
    for (int round = 0; round < 2; ++round) {
        w.setWindowVisible(false);
        QTRY_VERIFY(!mappedOnServer(client));
        QTest::qWait(settleMs);
        w.setWindowVisible(true);
        QTRY_VERIFY(mappedOnServer(client));
        QTest::qWait(settleMs);
        QCOMPARE(clientOnServer(client), place);
    }
}

void MainWindowX11Test::largerThanTheScreenShowsItsTopLeftCorner()
{
    X11WindowSystem windows;
    MainWindow w(windows);
    showAndSettle(w);
    const auto client = static_cast<Window>(w.winId());
    const QRect screen(0, 0, DisplayWidth(m_probe, DefaultScreen(m_probe)),
                       DisplayHeight(m_probe, DefaultScreen(m_probe)));
    const QRect outer = outerOnServer(client);
    if (outer.width() <= screen.width() && outer.height() <= screen.height())
        QSKIP("the window fits the screen: the case needs a large scale factor (QT_SCALE_FACTOR=3)");
    // The title bar and the menu bar from their first pixel: at the
    // screen's corner, give or take what a scale factor rounds.
    const int rounding = static_cast<int>(std::ceil(w.devicePixelRatio()));
    QVERIFY2(outer.x() >= 0 && outer.y() >= 0 && outer.x() < rounding && outer.y() < rounding,
             qPrintable(QStringLiteral("frame at %1,%2").arg(outer.x()).arg(outer.y())));
    // And so again after a hide and show, to the pixel that the scale
    // factor lets Qt place the window by.
    w.setWindowVisible(false);
    QTRY_VERIFY(!mappedOnServer(client));
    w.setWindowVisible(true);
    QTRY_VERIFY(mappedOnServer(client));
    QTest::qWait(settleMs);
    const QPoint shift = outerOnServer(client).topLeft() - outer.topLeft();
    QVERIFY2(std::abs(shift.x()) < rounding && std::abs(shift.y()) < rounding,
             qPrintable(QStringLiteral("moved by %1,%2").arg(shift.x()).arg(shift.y())));
}

QTEST_MAIN(MainWindowX11Test)
#include "MainWindowX11Test.moc"
