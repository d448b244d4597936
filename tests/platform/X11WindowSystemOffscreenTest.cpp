// SPDX-License-Identifier: GPL-3.0-or-later
// Without an X display the window-system service says so and answers
// nothing; under Wayland the program asks Qt for its X11 platform.
#include "platform/X11WindowSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestText.h"

#include <QGuiApplication>
#include <QTest>

class X11WindowSystemOffscreenTest : public QObject {
    Q_OBJECT
private slots:
    void offscreenAnswersNothing();
    void preferX11Platform_data();
    void preferX11Platform();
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

void X11WindowSystemOffscreenTest::preferX11Platform_data()
{
    // null: the variable is not set at all
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("platformBefore");
    QTest::addColumn<QByteArray>("platformAfter");

    const QByteArray unset;
    QTest::newRow("Wayland display") << QByteArray("wayland-0") << unset << unset << QByteArray("xcb");
    QTest::newRow("Wayland session type") << unset << QByteArray("wayland") << unset << QByteArray("xcb");
    QTest::newRow("platform chosen already")
        << QByteArray("wayland-0") << unset << QByteArray("wayland") << QByteArray("wayland");
    QTest::newRow("X11 session") << unset << QByteArray("x11") << unset << unset;
    QTest::newRow("no session told") << unset << unset << unset << unset;
}

void X11WindowSystemOffscreenTest::preferX11Platform()
{
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, platformBefore);
    QFETCH(QByteArray, platformAfter);

    const auto set = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    const auto saved
        = [](const char* name) { return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray(); };
    const QByteArray savedDisplay = saved("WAYLAND_DISPLAY");
    const QByteArray savedSession = saved("XDG_SESSION_TYPE");
    const QByteArray savedPlatform = saved("QT_QPA_PLATFORM");
    set("WAYLAND_DISPLAY", waylandDisplay);
    set("XDG_SESSION_TYPE", sessionType);
    set("QT_QPA_PLATFORM", platformBefore);

    ::preferX11Platform();
    const QByteArray after = saved("QT_QPA_PLATFORM");

    set("WAYLAND_DISPLAY", savedDisplay);
    set("XDG_SESSION_TYPE", savedSession);
    set("QT_QPA_PLATFORM", savedPlatform);
    QCOMPARE(after, platformAfter);
}

QTEST_MAIN(X11WindowSystemOffscreenTest)
#include "X11WindowSystemOffscreenTest.moc"
