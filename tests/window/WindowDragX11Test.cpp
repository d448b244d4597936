// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the window by a label, the picture box or the background under a
// real window manager, with the pointer of the X server itself (XTest): a
// drag moves the window with the pointer, a click leaves it where it is.
#include "platform/X11WindowSystem.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// How long the window must keep its place to count as placed.
constexpr int stillMs = 400;
constexpr int placeTimeoutMs = 10000;
// The pointer's way after the press, as a hand moves it: in steps, with
// time between them for the program and the window manager.
constexpr QPoint way(120, 90);
constexpr int steps = 15;
constexpr int stepMs = 20;

} // namespace

class WindowDragX11Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void movedOnlyByADrag_data();
    void movedOnlyByADrag();

private:
    QPoint clientOrigin();
    QPoint placeOnceStill();
    void pointerTo(QPoint at);
    void pointerAlong(QPoint from, QPoint by);
    void button(bool down);

    Display* m_probe = nullptr;
    X11WindowSystem m_windows;
    MainWindow* m_window = nullptr;
};

void WindowDragX11Test::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on a real X server");
    m_probe = XOpenDisplay(nullptr);
    QVERIFY(m_probe);
    int event = 0, error = 0, major = 0, minor = 0;
    QVERIFY2(XTestQueryExtension(m_probe, &event, &error, &major, &minor), "the X server offers XTest");
}

void WindowDragX11Test::cleanupTestCase()
{
    if (m_probe)
        XCloseDisplay(m_probe);
}

void WindowDragX11Test::init()
{
    m_window = new MainWindow(m_windows);
    m_window->输入判断图片框.setVisible(true);
    m_window->createAndShow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void WindowDragX11Test::cleanup()
{
    // A move the window manager still runs ends with the next click.
    pointerTo({ 5, 5 });
    button(true);
    button(false);
    QTest::qWait(stillMs);
    delete m_window;
    m_window = nullptr;
}

QPoint WindowDragX11Test::clientOrigin()
{
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(m_probe, static_cast<Window>(m_window->winId()), DefaultRootWindow(m_probe), 0, 0, &x,
                          &y, &child);
    return { x, y };
}

// Where the window's client area lies once it has stood still for a moment,
// as the X server tells it.
QPoint WindowDragX11Test::placeOnceStill()
{
    QElapsedTimer waited;
    waited.start();
    QPoint place = clientOrigin();
    QElapsedTimer still;
    still.start();
    while (still.elapsed() < stillMs && waited.elapsed() < placeTimeoutMs) {
        QTest::qWait(50);
        const QPoint now = clientOrigin();
        if (now != place) {
            place = now;
            still.restart();
        }
    }
    return place;
}

void WindowDragX11Test::pointerTo(QPoint at)
{
    XTestFakeMotionEvent(m_probe, DefaultScreen(m_probe), at.x(), at.y(), CurrentTime);
    XSync(m_probe, False);
    QTest::qWait(stepMs);
}

void WindowDragX11Test::pointerAlong(QPoint from, QPoint by)
{
    for (int step = 1; step <= steps; ++step)
        pointerTo(from + by * step / steps);
}

void WindowDragX11Test::button(bool down)
{
    XTestFakeButtonEvent(m_probe, Button1, down, CurrentTime);
    XSync(m_probe, False);
}

void WindowDragX11Test::movedOnlyByADrag_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<bool>("drag");
    for (const char* handle : { "a label", "the picture box", "the background" }) {
        QTest::addRow("%s, clicked", handle) << QString::fromUtf8(handle) << false;
        QTest::addRow("%s, dragged", handle) << QString::fromUtf8(handle) << true;
    }
}

void WindowDragX11Test::movedOnlyByADrag()
{
    QFETCH(QString, handle);
    QFETCH(bool, drag);
    const QPoint before = placeOnceStill();
    QWidget* widget = handle == QLatin1String("a label") ? m_window->计时标签.widget()
        : handle == QLatin1String("the picture box")     ? m_window->输入判断图片框.widget()
                                                         : m_window->centralWidget();
    const QPoint inside = widget == m_window->centralWidget() ? QPoint(2, 300) : widget->rect().center();
    const QPoint pressedAt = before + widget->mapTo(m_window, inside);
    pointerTo(pressedAt);
    QTest::qWait(stillMs);

    if (drag) {
        button(true);
        QTest::qWait(stepMs);
        pointerAlong(pressedAt, way);
        button(false);
    } else {
        // Press and release in one request, as xdotool, switch access and
        // on-screen keyboards click; then the pointer goes on alone.
        XTestFakeButtonEvent(m_probe, Button1, True, CurrentTime);
        XTestFakeButtonEvent(m_probe, Button1, False, CurrentTime);
        XFlush(m_probe);
        QTest::qWait(stillMs);
        pointerAlong(pressedAt, way);
    }
    const QPoint moved = placeOnceStill() - before;

    if (!drag) {
        QCOMPARE(moved, QPoint());
        return;
    }
    // The window manager takes the move over at the first step past the
    // drag distance and follows the pointer from there.
    const QPoint lag = way - moved;
    const int mostLag = QApplication::startDragDistance() + (way / steps).manhattanLength();
    QVERIFY2(lag.x() >= 0 && lag.y() >= 0 && lag.manhattanLength() <= mostLag,
             qPrintable(QStringLiteral("the pointer went %1,%2, the window %3,%4")
                            .arg(way.x())
                            .arg(way.y())
                            .arg(moved.x())
                            .arg(moved.y())));
}

QTEST_MAIN(WindowDragX11Test)
#include "WindowDragX11Test.moc"
