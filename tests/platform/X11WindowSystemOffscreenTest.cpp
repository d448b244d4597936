// SPDX-License-Identifier: GPL-3.0-or-later
// Without an X display the window-system service says so and answers
// nothing.
#include "platform/X11WindowSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestText.h"

#include <QGuiApplication>
#include <QTest>

class X11WindowSystemOffscreenTest : public QObject {
    Q_OBJECT
private slots:
    void offscreenAnswersNothing();
};

void X11WindowSystemOffscreenTest::offscreenAnswersNothing()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const LogCapture log;
    X11WindowSystem windows;
    QVERIFY(!windows.available());
    // Why the keeper will do nothing.
    QCOMPARE(log.of("jianwufeihua.x11").size(), 1);
    QVERIFY2(log.of("jianwufeihua.x11")[0].contains(QStringLiteral("\"offscreen\", not X11")),
             qPrintable(log.lines()[0]));
    // A window id that would exist on a real display: the root of most servers.
    constexpr WindowSystem::WindowId someWindow = 0x1e3;
    QCOMPARE(windows.foregroundWindow(), WindowSystem::WindowId { 0 });
    QCOMPARE(windows.windowTitle(someWindow), Text());
    QCOMPARE(windows.windowProcess(someWindow), std::int64_t { 0 });
    QVERIFY(windows.windowsTitled(Text()).empty());
    QVERIFY(!windows.pointShowsWindow(someWindow, QPoint(1, 1)));
    QCOMPARE(windows.frameGeometry(someWindow), QRect());
    QVERIFY(!windows.windowFrame(someWindow));
    QCOMPARE(windows.primaryScreenSize(), QSize());
    windows.bringToTop(someWindow);
    windows.clickAt(QPoint(1, 1));
    windows.moveWindow(someWindow, QRect(0, 0, 10, 10));
    windows.setAlwaysOnTop(someWindow, true);
    QVERIFY(!windows.isAlwaysOnTop(someWindow));
    QCOMPARE(windows.serverTime(), std::uint32_t { 0 });
}

QTEST_MAIN(X11WindowSystemOffscreenTest)
#include "X11WindowSystemOffscreenTest.moc"
