// SPDX-License-Identifier: GPL-3.0-or-later
// The table of time limits: every row says the same limit three times (menu
// text, seconds, caption), the menu lists the limits shortest first, and the
// help page names every one.
#include "window/TimeLimits.h"
#include "platform/Text.h"

#include <QFile>
#include <QTest>

#include <set>
#include <string>

class TimeLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void rowAgrees_data();
    void rowAgrees();
    void menuOrder();
    void helpNamesEveryLimit_data() { rowAgrees_data(); }
    void helpNamesEveryLimit();
};

void TimeLimitsTest::rowAgrees_data()
{
    QTest::addColumn<QString>("menuText");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("caption");
    for (const TimeLimit& limit : timeLimits)
        QTest::newRow(limit.menuText) << QString::fromUtf8(limit.menuText) << limit.seconds
                                      << QString::fromUtf8(limit.caption);
}

void TimeLimitsTest::rowAgrees()
{
    QFETCH(QString, menuText);
    QFETCH(int, seconds);
    QFETCH(QString, caption);
    if (seconds == 0) {
        QCOMPARE(menuText, QStringLiteral("无限制"));
        QCOMPARE(caption, QStringLiteral("无时间限制"));
        return;
    }
    QVERIFY2(seconds > 0 && seconds % 60 == 0, "a limit is a whole number of minutes");
    const int minutes = seconds / 60;
    // Menu texts are right-aligned on two places: " 5 分钟", "10 分钟".
    QCOMPARE(menuText, QStringLiteral("%1 分钟").arg(minutes, 2));
    QCOMPARE(caption, QStringLiteral("限时 %1 分钟").arg(minutes));
}

void TimeLimitsTest::menuOrder()
{
    std::set<std::string> texts;
    for (std::size_t row = 0; row < timeLimits.size(); ++row) {
        const bool last = row + 1 == timeLimits.size();
        QVERIFY2(texts.insert(timeLimits[row].menuText).second, timeLimits[row].menuText);
        // Only the last row is no limit; the others grow.
        QVERIFY2((timeLimits[row].seconds == 0) == last, timeLimits[row].menuText);
        if (row > 0 && !last)
            QVERIFY2(timeLimits[row - 1].seconds < timeLimits[row].seconds, timeLimits[row].menuText);
    }
}

void TimeLimitsTest::helpNamesEveryLimit()
{
    QFETCH(QString, menuText);
    QFile page(QStringLiteral(JW_SOURCE_DIR "/help/time.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = toQString(page.readAll().toStdString());
    QVERIFY2(text.contains(QStringLiteral("“%1”").arg(menuText)), "help/time.html does not name this limit");
}

QTEST_APPLESS_MAIN(TimeLimitsTest)
#include "TimeLimitsTest.moc"
