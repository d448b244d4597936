// SPDX-License-Identifier: GPL-3.0-or-later
// The item draw must give the same sequence for the same ticks.
#include "platform/RandomDraw.h"

#include <QTest>

#include <vector>

using Ticks = std::vector<std::uint32_t>;
using Bounds = std::vector<std::pair<int, int>>;
using Results = std::vector<int>;
// Qt Test keeps each data column as a metatype value, so a type used with addColumn and QFETCH has
// to be declared here first.
Q_DECLARE_METATYPE(Ticks)
Q_DECLARE_METATYPE(Bounds)
Q_DECLARE_METATYPE(Results)

class RandomDrawTest : public QObject {
    Q_OBJECT
private slots:
    void generatorSequence();
    void drawsForPinnedTicks_data();
    void drawsForPinnedTicks();
    void reseedWithinOneMillisecondDiffers();
    void systemTickAdvances();
};

void RandomDrawTest::generatorSequence()
{
    // The classic sequence of this generator from state 1.
    RandomDraw draw([] { return 1u; });
    // The tick is fixed at 1 and the first reseed of a new object leaves the state at exactly 1,
    // so nothing has been added to the tick yet.
    draw.reseed();
    QCOMPARE(draw.state(), 1u);
    QCOMPARE(draw.next(), 41);
    QCOMPARE(draw.next(), 18467);
    QCOMPARE(draw.next(), 6334);
    QCOMPARE(draw.next(), 26500);
}

void RandomDrawTest::drawsForPinnedTicks_data()
{
    QTest::addColumn<Ticks>("ticks");
    QTest::addColumn<Bounds>("bounds");
    QTest::addColumn<Results>("results");
    QTest::newRow("same millisecond, single characters")
        << Ticks(5, 1000) << Bounds(5, { 1, 3755 }) << Results { 3305, 634, 1130, 2123, 3272 };
    QTest::newRow("two items") << Ticks(3, 0) << Bounds(3, { 1, 2 }) << Results { 1, 2, 1 };
    QTest::newRow("mixed bounds") << Ticks { 123456, 123457, 123999 }
                                  << Bounds { { 1, 1000 }, { 1, 32768 }, { 0, 1 } } << Results { 978, 10517, 1 };
    // Bounds of 5 and 1 still give a value from 1 to 5, while -3 and -1 give 0, which lies outside
    // them.
    QTest::newRow("swapped, then negative bounds")
        << Ticks { 5000, 5000 } << Bounds { { 5, 1 }, { -3, -1 } } << Results { 2, 0 };
    QTest::newRow("equal bounds draw nothing") << Ticks { 5000 } << Bounds { { 1, 1 } } << Results { 1 };
}

void RandomDrawTest::drawsForPinnedTicks()
{
    QFETCH(Ticks, ticks);
    QFETCH(Bounds, bounds);
    QFETCH(Results, results);
    std::size_t call = 0;
    // The lambda holds call by reference, so each reseed reads the tick of the current entry. One
    // object serves the whole row, and what it carries between reseeds makes five equal ticks of
    // 1000 give five different results.
    RandomDraw draw([&] { return ticks[call]; });
    for (; call < ticks.size(); ++call) {
        draw.reseed();
        QCOMPARE(draw.between(bounds[call].first, bounds[call].second), results[call]);
    }
}

void RandomDrawTest::reseedWithinOneMillisecondDiffers()
{
    RandomDraw draw([] { return 42u; });
    draw.reseed();
    const auto first = draw.state();
    draw.reseed();
    // The counter grew by (42 & 0xFF) + 100.
    QCOMPARE(draw.state(), first + 142u);
}

void RandomDrawTest::systemTickAdvances()
{
    const auto before = RandomDraw::systemTickCount();
    // Only a lower limit is checked, because a sleep may last longer than asked.
    QTest::qSleep(20);
    QVERIFY(RandomDraw::systemTickCount() - before >= 20u);
}

QTEST_APPLESS_MAIN(RandomDrawTest)
#include "RandomDrawTest.moc"
