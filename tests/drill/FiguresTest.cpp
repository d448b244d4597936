// SPDX-License-Identifier: GPL-3.0-or-later
// The session clock's figures worked out of plain numbers: the time as
// "12 分 35 秒", 2 right and 1 wrong giving 66 % and 3 in 7 seconds a speed
// of 25 (cut off, never rounded), no answers giving 0 %, and a quotient that
// double precision leaves just under a whole number counted as that number.
#include "drill/Figures.h"
#include "tests/support/TestText.h"

#include <QTest>

class FiguresTest : public QObject {
    Q_OBJECT
private slots:
    void elapsedTime_data();
    void elapsedTime();
    void accuracy_data();
    void accuracy();
    void speed_data();
    void speed();
};

void FiguresTest::elapsedTime_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<std::string>("shown");
    QTest::newRow("restart") << 0 << 0 << gbk("0 分 0 秒");
    QTest::newRow("seconds only") << 0 << 7 << gbk("0 分 7 秒");
    QTest::newRow("a full minute") << 1 << 0 << gbk("1 分 0 秒");
    QTest::newRow("no padding") << 12 << 35 << gbk("12 分 35 秒");
}

void FiguresTest::elapsedTime()
{
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(std::string, shown);
    QCOMPARE(Figures::elapsedTime(minutes, seconds), shown);
}

void FiguresTest::accuracy_data()
{
    QTest::addColumn<double>("correct");
    QTest::addColumn<double>("wrong");
    QTest::addColumn<std::string>("shown");
    QTest::newRow("no answers yet") << 0.0 << 0.0 << std::string("0 %");
    QTest::newRow("66.67 is cut off, not rounded") << 2.0 << 1.0 << std::string("66 %");
    // 29 / 100 * 100 is 28.999999999999996 in double precision.
    QTest::newRow("nearly whole counts as whole") << 29.0 << 71.0 << std::string("29 %");
    QTest::newRow("all right") << 10.0 << 0.0 << std::string("100 %");
    QTest::newRow("all wrong") << 0.0 << 4.0 << std::string("0 %");
}

void FiguresTest::accuracy()
{
    QFETCH(double, correct);
    QFETCH(double, wrong);
    QFETCH(std::string, shown);
    QCOMPARE(Figures::accuracy(correct, wrong), shown);
}

void FiguresTest::speed_data()
{
    QTest::addColumn<double>("correct");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<std::string>("shown");
    QTest::newRow("first second, nothing typed") << 0.0 << 0 << 1 << std::string("0");
    QTest::newRow("10 in 30 s") << 10.0 << 0 << 30 << std::string("20");
    QTest::newRow("25.71 is cut off") << 3.0 << 0 << 7 << std::string("25");
    QTest::newRow("minutes and seconds") << 100.0 << 1 << 40 << std::string("60");
    QTest::newRow("under one a minute") << 2.0 << 5 << 0 << std::string("0");
}

void FiguresTest::speed()
{
    QFETCH(double, correct);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(std::string, shown);
    QCOMPARE(Figures::speed(correct, minutes, seconds), shown);
}

QTEST_APPLESS_MAIN(FiguresTest)
#include "FiguresTest.moc"
