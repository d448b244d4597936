// SPDX-License-Identifier: GPL-3.0-or-later
// A trainer left alone: the ticks of its timers repaint only what they change.
#include "tests/support/EventRecorder.h"
#include "tests/support/TrainerFixture.h"

#include <QApplication>
#include <QStringList>
#include <functional>
#include <set>

Q_DECLARE_METATYPE(std::function<void(TrainerFixture&)>)

namespace {

// What was painted, by accessible name (or class, for a widget without one),
// each once, sorted.
QStringList paintedNames(const std::vector<QWidget*>& painted)
{
    QStringList names;
    for (const QWidget* widget : std::set<QWidget*>(painted.begin(), painted.end()))
        names << (!widget->accessibleDescription().isEmpty() ? widget->accessibleDescription()
                      : !widget->accessibleName().isEmpty()
                      ? widget->accessibleName()
                      : QString::fromLatin1(widget->metaObject()->className()));
    names.sort();
    return names;
}

// Every repaint asked for so far, done.
void paintPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace

class IdleTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ticksRepaintOnlyWhatChanged_data();
    void ticksRepaintOnlyWhatChanged();

private:
    std::unique_ptr<TrainerFixture> f;
    int m_flashTime = 0;
};

void IdleTest::init()
{
    // The caret's blink is a repaint of its own; it rests here.
    m_flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    f = std::make_unique<TrainerFixture>();
    f->writeFile("单字.txt", gbk("中国人民"));
    f->start();
    // The trainer is in front, the session clock has struck its first second.
    f->desktop.front = f->window().nativeHandle();
    f->tickSessionClock();
    paintPending();
}

void IdleTest::cleanup()
{
    f.reset();
    QApplication::setCursorFlashTime(m_flashTime);
}

void IdleTest::ticksRepaintOnlyWhatChanged_data()
{
    using Tick = std::function<void(TrainerFixture&)>;
    QTest::addColumn<Tick>("tick");
    QTest::addColumn<QStringList>("painted");
    QTest::newRow("help watch") << Tick([](TrainerFixture& t) { t.window().控制帮助时钟.onTick(); })
                                << QStringList();
    QTest::newRow("keeper, the trainer in front")
        << Tick([](TrainerFixture& t) { t.window().窗口置顶时钟.onTick(); }) << QStringList();
    QTest::newRow("spoken prompt, unchecked")
        << Tick([](TrainerFixture& t) { t.window().发音时钟.onTick(); }) << QStringList();
    QTest::newRow("session clock, nothing answered")
        << Tick([](TrainerFixture& t) { t.tickSessionClock(); }) << QStringList { QStringLiteral("计时") };
    QTest::newRow("session clock, the speed changing") << Tick([](TrainerFixture& t) {
        t.window().正确数标签.setCaption(gbk("5"));
        paintPending();
        t.tickSessionClock();
    }) << QStringList { QStringLiteral("正确速度"), QStringLiteral("计时") };
}

void IdleTest::ticksRepaintOnlyWhatChanged()
{
    QFETCH(std::function<void(TrainerFixture&)>, tick);
    QFETCH(QStringList, painted);
    // Twice each: the second tick finds what the first left.
    for (int round = 0; round < 2; ++round)
        tick(*f);
    paintPending();
    EventRecorder<QWidget*> paints(QEvent::Paint,
                                   [](QObject* watched, QEvent*) { return static_cast<QWidget*>(watched); });
    paints.watch(&f->window());
    for (QWidget* widget : f->window().findChildren<QWidget*>())
        paints.watch(widget);
    tick(*f);
    paintPending();
    QCOMPARE(paintedNames(paints.seen), painted);
}

QTEST_MAIN(IdleTest)
#include "IdleTest.moc"
