// SPDX-License-Identifier: GPL-3.0-or-later
// The session clock, its figures, the time limits and the time-up message.
#include "drill/SessionClock.h"
#include "tests/support/TestText.h"
#include "tests/support/TimeLimitItems.h"
#include "tests/support/TrainerFixture.h"
#include "window/TimeLimits.h"
#include "window/TimerPeriods.h"

#include <QAction>
#include <algorithm>

// Drives the session clock by keys, menu items, the restart button and ticks, and checks the time,
// accuracy and speed captions and the time-up message. Time is the fixture's nowMs, so a test can
// cross minutes by moving it and ticking, without waiting. The right and wrong counts are read
// from their captions, which lets a test put them in directly. The first key starts the clock;
// reaching the limit stops it with its figures left standing, and the next key begins a new run
// from 0.
class SessionClockTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void figures_data();
    void figures();
    void firstKeyStartsTheClock();
    void restart();
    void restartOnReleaseOnly();
    void timeLimitMenu_data();
    void timeLimitMenu();
    void timeUpAtTheLimit();
    void passedLimitDoesNotFire();
    void tickSecondsIntoMinutes();
    void clockKeepsRealTime_data();
    void clockKeepsRealTime();
    void restartKeepsTheRhythm();

private:
    std::unique_ptr<TrainerFixture> f;
};

// Every test function and data row starts with a running trainer, 中 as its only item, and the
// session clock still stopped.
void SessionClockTest::init()
{
    f = std::make_unique<TrainerFixture>();
    f->writeFile("单字.txt", gbk("中"));
    f->start();
}

void SessionClockTest::cleanup() { f.reset(); }

void SessionClockTest::figures_data()
{
    QTest::addColumn<std::string>("correct");
    QTest::addColumn<std::string>("wrong");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<std::string>("time");
    QTest::addColumn<std::string>("accuracy");
    QTest::addColumn<std::string>("speed");
    QTest::newRow("nothing typed") << std::string() << std::string() << 1 << gbk("0 分 1 秒") << std::string("0 %")
                                   << std::string("0");
    // 2 of 3 is 66.67 %, cut off to 66. Speed counts right answers per minute: 2 in 1 second give
    // 2 * 60 / 1 = 120.
    QTest::newRow("2 right 1 wrong, truncated") << std::string("2") << std::string("1") << 1 << gbk("0 分 1 秒")
                                                << std::string("66 %") << std::string("120");
    // 29 / 100 * 100 comes out just under 29 in double precision; plain cutting would show 28 %.
    QTest::newRow("29 of 100") << std::string("29") << std::string("71") << 60 << gbk("1 分 0 秒")
                               << std::string("29 %") << std::string("29");
    QTest::newRow("10 in 30 s") << std::string("10") << std::string() << 30 << gbk("0 分 30 秒")
                                << std::string("100 %") << std::string("20");
    // 3 * 60 / 7 is 25.71, cut off to 25.
    QTest::newRow("3 in 7 s") << std::string("3") << std::string("0") << 7 << gbk("0 分 7 秒")
                              << std::string("100 %") << std::string("25");
    // Captions that hold no number read as 0, and 0 answers out of 0 must give 0 % without a
    // division by zero.
    QTest::newRow("junk captions count as 0")
        << gbk("无") << std::string("x") << 2 << gbk("0 分 2 秒") << std::string("0 %") << std::string("0");
}

void SessionClockTest::figures()
{
    QFETCH(std::string, correct);
    QFETCH(std::string, wrong);
    QFETCH(int, seconds);
    QFETCH(std::string, time);
    QFETCH(std::string, accuracy);
    QFETCH(std::string, speed);
    MainWindow& w = f->window();
    w.正确数标签.setCaption(correct);
    w.错误数标签.setCaption(wrong);
    // The counts have to be in their captions by now, because the tick works the figures out from
    // them.
    f->tickSessionClock(seconds);
    QCOMPARE(w.计时标签.caption(), time);
    QCOMPARE(w.正确率数标签.caption(), accuracy);
    QCOMPARE(w.速度数标签.caption(), speed);
}

void SessionClockTest::tickSecondsIntoMinutes()
{
    f->tickSessionClock(59);
    QCOMPARE(f->window().计时标签.caption(), gbk("0 分 59 秒"));
    f->tickSessionClock(1);
    QCOMPARE(f->window().计时标签.caption(), gbk("1 分 0 秒"));
    // elapsedSeconds is only the part within the minute: the 60th second sets it back to 0 and
    // raises elapsedMinutes to 1. It is not the whole time.
    QCOMPARE(f->state().elapsedSeconds, 0);
    QCOMPARE(f->state().elapsedMinutes, 1);
}

void SessionClockTest::firstKeyStartsTheClock()
{
    MainWindow& w = f->window();
    QCOMPARE(w.计时时钟.period(), 0);
    f->nowMs = 5000;
    // The Left key enters no text, so this shows that a key press starts the clock even when
    // nothing is typed.
    QTest::keyClick(w.文字输入编辑框.lineEdit(), Qt::Key_Left);
    QCOMPARE(w.计时时钟.period(), TimerPeriods::sessionClockMs);
    // This tick comes from the real timer, while nowMs still stands at 5000; the first tick shows
    // second 1 all the same.
    QTRY_COMPARE_WITH_TIMEOUT(w.计时标签.caption(), gbk("0 分 1 秒"), 2000);
    // The session counts from the key, not from the trainer's start.
    f->nowMs = 7000;
    // 7000 - 5000 is 2 seconds since the key; counted from the trainer's start it would show 7.
    f->trainer->clock().tick();
    QCOMPARE(w.计时标签.caption(), gbk("0 分 2 秒"));
}

void SessionClockTest::restart()
{
    MainWindow& w = f->window();
    w.正确数标签.setCaption("3");
    w.错误数标签.setCaption("1");
    // Sets the clock running without a key press.
    w.计时时钟.setPeriod(TimerPeriods::sessionClockMs);
    f->tickSessionClock(5);
    // Judged at once as wrong, 1 to 2, so the restart has a count, a typed text and a time to
    // clear.
    w.文字输入编辑框.setContent(gbk("王"));
    QCOMPARE(w.错误数标签.caption(), Text("2"));
    w.重开始.onLeftButtonReleased(1, 1, 0);
    for (LabelUnit* label : { &w.正确数标签, &w.错误数标签, &w.正确率数标签, &w.速度数标签 })
        QCOMPARE(label->caption(), Text());
    QCOMPARE(w.计时标签.caption(), gbk("0 分 0 秒"));
    QCOMPARE(w.文字输入编辑框.content(), Text());
    // Restarting zeroes the time but leaves the clock running; it does not wait for a key.
    QCOMPARE(w.计时时钟.period(), TimerPeriods::sessionClockMs);
    QCOMPARE(f->state().elapsedSeconds, 0);
    f->tickSessionClock(1);
    QCOMPARE(w.计时标签.caption(), gbk("0 分 1 秒"));
    // With the counts cleared, 0 of 0 shows as 0 %; the old 3 right and 2 wrong would give 60 %.
    QCOMPARE(w.正确率数标签.caption(), Text("0 %"));
}

void SessionClockTest::restartOnReleaseOnly()
{
    MainWindow& w = f->window();
    QWidget* button = w.重开始.widget();
    button->setFocus();
    // Space presses an ordinary focused button. Here it must not restart, and so must not start
    // the stopped clock.
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(w.计时时钟.period(), 0);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Pressed at 5,5 and let go at 200,200: the restart hangs on the release itself, not on a
    // click that ends where it began.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(w.计时时钟.period(), TimerPeriods::sessionClockMs);
    QCOMPARE(w.计时标签.caption(), gbk("0 分 0 秒"));
    QVERIFY(w.文字输入编辑框.hasFocus());
}

void SessionClockTest::timeLimitMenu_data()
{
    // Every limit chosen from the start and from every limit before it.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<std::string>("caption");
    // For n limits this makes n rows from the start and n * n pairs. The pairs include a limit
    // chosen twice, which must stay checked and not toggle off.
    for (const TimeLimit& chosen : timeLimits) {
        const QString chosenText = QString::fromUtf8(chosen.menuText);
        QTest::addRow("at start, then %s", chosen.menuText)
            << QString() << chosenText << chosen.seconds << gbk(chosen.caption);
        for (const TimeLimit& before : timeLimits)
            QTest::addRow("%s, then %s", before.menuText, chosen.menuText)
                << QString::fromUtf8(before.menuText) << chosenText << chosen.seconds << gbk(chosen.caption);
    }
}

void SessionClockTest::timeLimitMenu()
{
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QFETCH(int, seconds);
    QFETCH(std::string, caption);
    MainWindow& w = f->window();
    // The items as the menu bar holds them, each found by its text.
    const QList<QAction*> items = timeMenuActions(w);
    // Gives null for a text no item has, so each use is checked with QVERIFY before the item is
    // triggered.
    const auto item = [&](const QString& text) {
        const auto found = std::find_if(items.begin(), items.end(), [&](QAction* a) { return a->text() == text; });
        return found == items.end() ? nullptr : *found;
    };
    if (!before.isEmpty()) {
        QVERIFY(item(before));
        item(before)->trigger();
    }
    QVERIFY(item(chosen));
    item(chosen)->trigger();
    QCOMPARE(f->state().timeLimitSeconds, seconds);
    QCOMPARE(w.显示预设时间透明标签.caption(), caption);
    // Goes through every item, so it also catches an earlier limit left checked beside the new
    // one.
    for (QAction* each : items)
        QVERIFY2(each->isChecked() == (each == item(chosen)),
                 qPrintable(each->text() + (each->isChecked() ? " is checked" : " is not checked")));
    QCOMPARE(w.计时时钟.period(), 0); // choosing a limit leaves the clock alone
}

void SessionClockTest::timeUpAtTheLimit()
{
    MainWindow& w = f->window();
    // The leading space belongs to the menu text and is needed to find the item.
    timeLimitItem(w, " 5 分钟")->action()->trigger();
    w.正确数标签.setCaption("10");
    w.计时时钟.setPeriod(TimerPeriods::sessionClockMs);
    // Both start with values the checks below reject, so the test also fails if the box is never
    // shown.
    bool onTopDuringBox = true;
    int keeperDuringBox = -1;
    f->messageBox.whileShown = [&] {
        onTopDuringBox = w.alwaysOnTop();
        keeperDuringBox = w.窗口置顶时钟.period();
        QCOMPARE(w.计时标签.caption(), gbk("5 分 0 秒"));
        QCOMPARE(w.速度数标签.caption(), Text("2"));
    };
    // 299 seconds is 4 minutes 59, one short of the limit. The next tick makes 300, and the speed
    // is then 10 * 60 / 300 = 2.
    f->tickSessionClock(299);
    QVERIFY(f->messageBox.shown.empty());
    f->tickSessionClock(1);
    QCOMPARE(f->messageBox.shown.size(), std::size_t(1));
    QCOMPARE(f->messageBox.shown[0].text, gbk("时间到了！"));
    QCOMPARE(f->messageBox.shown[0].title, gbk("注意："));
    // While the message is up, the window gives up its place on top and 窗口置顶时钟 is stopped, so the
    // window does not cover the box. Both must be back once it closes.
    QVERIFY(!onTopDuringBox);
    QCOMPARE(keeperDuringBox, 0);
    QVERIFY(w.alwaysOnTop());
    QCOMPARE(w.窗口置顶时钟.period(), TimerPeriods::keeperMs);
    QCOMPARE(w.计时时钟.period(), 0);
    QCOMPARE(w.计时标签.caption(), gbk("5 分 0 秒"));
    QCOMPARE(w.正确数标签.caption(), Text("10"));
    // The limit outlives the run it ended, so it holds for the next run too.
    QCOMPARE(f->state().timeLimitSeconds, 300);
    // The next key starts a new run from 0 with the old counts.
    QTest::keyClick(w.文字输入编辑框.lineEdit(), Qt::Key_Left);
    f->tickSessionClock(1);
    QCOMPARE(w.计时标签.caption(), gbk("0 分 1 秒"));
    QCOMPARE(w.正确数标签.caption(), Text("10"));
}

void SessionClockTest::passedLimitDoesNotFire()
{
    // 720 seconds is 12 minutes, already beyond the 10 chosen next. The message belongs to the
    // tick that goes from below the limit to it or past it, so ticks that start beyond it bring
    // none.
    f->tickSessionClock(720);
    timeLimitItem(f->window(), "10 分钟")->action()->trigger();
    f->tickSessionClock(5);
    QVERIFY(f->messageBox.shown.empty());
}

void SessionClockTest::clockKeepsRealTime_data()
{
    // The moments of the ticks after the first key, in ms; the limit chosen
    // before; what the clock shows after the last tick; which tick (from 0)
    // brings the time-up message, -1 for none.
    QTest::addColumn<QList<int>>("ticksMs");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<std::string>("shown");
    QTest::addColumn<int>("timeUpTick");
    const QString none = QStringLiteral("无限制");
    QTest::newRow("a window that keeps up") << QList<int> { 1000, 2000, 3000 } << none << gbk("0 分 3 秒") << -1;
    // Four ticks, but 31 seconds: the time is taken from the clock and not from the number of
    // ticks.
    QTest::newRow("a busy window loses no time")
        << QList<int> { 1000, 2000, 30000, 31000 } << none << gbk("0 分 31 秒") << -1;
    QTest::newRow("a stall across a minute") << QList<int> { 1000, 61000 } << none << gbk("1 分 1 秒") << -1;
    // Cut down to whole seconds, 950 ms would show 0 and 2960 ms would show 2; the ticks must
    // count as 1, 2 and 3.
    QTest::newRow("early and late ticks count their own second")
        << QList<int> { 950, 2040, 2960 } << none << gbk("0 分 3 秒") << -1;
    QTest::newRow("limit reached on time")
        << QList<int> { 299000, 300000 } << QStringLiteral(" 5 分钟") << gbk("5 分 0 秒") << 1;
    // No tick falls on 300 seconds. The one at 305 is the first past the limit, so it brings the
    // message and shows the true 5 minutes 5.
    QTest::newRow("limit passed in a stall: the next tick")
        << QList<int> { 299000, 305000 } << QStringLiteral(" 5 分钟") << gbk("5 分 5 秒") << 1;
}

void SessionClockTest::clockKeepsRealTime()
{
    QFETCH(QList<int>, ticksMs);
    QFETCH(QString, limit);
    QFETCH(std::string, shown);
    QFETCH(int, timeUpTick);
    MainWindow& w = f->window();
    timeLimitItem(w, limit.toUtf8().constData())->action()->trigger();
    // The key fixes the moment the session counts from, so it must come before nowMs is moved to
    // the first tick.
    QTest::keyClick(w.文字输入编辑框.lineEdit(), Qt::Key_Left);
    for (int i = 0; i < ticksMs.size(); ++i) {
        f->nowMs = ticksMs[i];
        f->trainer->clock().tick();
        // Expects no box before timeUpTick and exactly one from then on, so a repeated message
        // fails too. The second condition is for -1, which every i would otherwise reach.
        QCOMPARE(f->messageBox.shown.size(), std::size_t(i >= timeUpTick && timeUpTick >= 0 ? 1 : 0));
    }
    QCOMPARE(w.计时标签.caption(), shown);
}

void SessionClockTest::restartKeepsTheRhythm()
{
    // Restarted between two ticks of a running clock: the next tick shows the
    // first second and each tick after it one more.
    MainWindow& w = f->window();
    QTest::keyClick(w.文字输入编辑框.lineEdit(), Qt::Key_Left);
    f->tickSessionClock(2);
    // Puts the restart 600 ms after the second tick, between two beats of the running timer.
    f->nowMs += 600;
    w.重开始.onLeftButtonReleased(1, 1, 0);
    // Taken back so that the next tick falls on the timer's old beat, 400 ms after the restart. It
    // must show 1, though less than a whole second has passed; the tick after it, at 1400 ms,
    // shows 2.
    f->nowMs -= 600;
    f->tickSessionClock(1);
    QCOMPARE(w.计时标签.caption(), gbk("0 分 1 秒"));
    f->tickSessionClock(1);
    QCOMPARE(w.计时标签.caption(), gbk("0 分 2 秒"));
}

QTEST_MAIN(SessionClockTest)
#include "SessionClockTest.moc"
