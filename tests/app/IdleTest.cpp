// SPDX-License-Identifier: GPL-3.0-or-later
// A trainer left alone: the ticks of its timers repaint only what they change.
#include "tests/support/TrainerFixture.h"

#include <QApplication>
#include <QStringList>
#include <functional>
#include <map>

Q_DECLARE_METATYPE(std::function<void(TrainerFixture&)>)

namespace {

// Counts the paint events of every widget it watches.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window)
    {
        window.installEventFilter(this);
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }

    // What was painted, by accessible name (or class, for a widget without one), sorted.
    QStringList painted() const
    {
        QStringList names;
        for (const auto& [widget, paints] : m_paints)
            names << (widget->accessibleName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                         : widget->accessibleName());
        names.sort();
        return names;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints[static_cast<QWidget*>(watched)];
        return false;
    }

private:
    std::map<QWidget*, int> m_paints;
};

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
    PaintCounter counter(f->window());
    tick(*f);
    paintPending();
    QCOMPARE(counter.painted(), painted);
}

QTEST_MAIN(IdleTest)
#include "IdleTest.moc"
