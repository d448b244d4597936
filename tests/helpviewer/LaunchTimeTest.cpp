// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the moment of the learner's command from a startup id.
#include "helpviewer/LaunchTime.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<std::uint32_t>)

class LaunchTimeTest : public QObject {
    Q_OBJECT
private slots:
    void fromStartupId_data();
    void fromStartupId();
};

void LaunchTimeTest::fromStartupId_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<std::optional<std::uint32_t>>("time");
    using Time = std::optional<std::uint32_t>;

    QTest::newRow("as the trainer makes it")
        << QByteArray("jianwufeihua/jianwufeihua-help/812-1-host_TIME2261915") << Time(2261915);
    // The X server's clock is 32 bits wide and wraps after 49 days.
    QTest::newRow("the clock's last value") << QByteArray("x_TIME4294967295") << Time(4294967295u);
    QTest::newRow("past the clock's range") << QByteArray("x_TIME4294967296") << Time();
    QTest::newRow("far past it") << QByteArray("x_TIME123456789012345678901") << Time();
    // 0 is a launcher's way of saying the window is not to be focused.
    QTest::newRow("time 0") << QByteArray("x_TIME0") << Time(0);
    QTest::newRow("the last of two marks") << QByteArray("a_TIME12_TIME34") << Time(34);
    QTest::newRow("no time") << QByteArray("jianwufeihua-812-1") << Time();
    QTest::newRow("a mark without digits") << QByteArray("x_TIME") << Time();
    QTest::newRow("something after the digits") << QByteArray("x_TIME12a") << Time();
    QTest::newRow("a sign") << QByteArray("x_TIME-12") << Time();
    QTest::newRow("empty") << QByteArray() << Time();
}

void LaunchTimeTest::fromStartupId()
{
    QFETCH(QByteArray, id);
    QFETCH(std::optional<std::uint32_t>, time);
    QCOMPARE(LaunchTime::fromStartupId(id), time);
}

QTEST_APPLESS_MAIN(LaunchTimeTest)
#include "LaunchTimeTest.moc"
