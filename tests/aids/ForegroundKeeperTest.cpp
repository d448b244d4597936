// SPDX-License-Identifier: GPL-3.0-or-later
// The foreground keeper and the help watch against a desktop the test sets.
#include "aids/ForegroundKeeper.h"
#include "drill/SessionClock.h"
#include "tests/support/TestText.h"
#include "tests/support/TimeLimitItems.h"
#include "tests/support/TrainerFixture.h"
#include "window/TimerPeriods.h"

#include <unistd.h>

// Drives the keeper's two ticks by hand and checks what they ask of a recording desktop and what
// they do to the trainer's window. A test gets a new fixture from init(), sets fields of
// f->desktop such as front, frontTitle and frontProcess, runs a tick, and then compares recorded
// calls, clicks or writes, or the window's visibility and timers. The desktop must be set before
// the tick, which reads it as it then stands. The data functions supply one row per case, and the
// metatype is declared for the rows that hold a std::vector<bool>.
Q_DECLARE_METATYPE(std::vector<bool>)

namespace {
constexpr WindowSystem::WindowId otherWindow = 0x4200001;
// Only a marker: rows are built before init() has made a fixture, so the real handle is not known
// yet and the tests swap in nativeHandle() themselves.
constexpr WindowSystem::WindowId mainWindow = 1; // stands for the trainer's own handle
} // namespace

class ForegroundKeeperTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: init() and cleanup() run around each data row, and a slot
    // named after a test plus _data supplies its rows. Renaming one breaks the pairing without a
    // compile error.
    void init();
    void cleanup();
    void keeperTick_data();
    void keeperTick();
    void helpWatch_data();
    void helpWatch();
    void helpWatchKeepsAlwaysOnTop_data();
    void helpWatchKeepsAlwaysOnTop();
    void timeUpBoxStaysAnswerable();
    void watchesRestWhileTheDesktopReports_data();
    void watchesRestWhileTheDesktopReports();
    void nothingWithoutAWindowSystem();

private:
    // Null outside a running row, so the data functions must not touch it.
    std::unique_ptr<TrainerFixture> f;
};

void ForegroundKeeperTest::init()
{
    f = std::make_unique<TrainerFixture>();
    f->writeFile("单字.txt", gbk("中"));
    f->start();
    // The timers stay out of the way: the tests call the ticks themselves.
    f->window().窗口置顶时钟.setPeriod(0);
    f->window().控制帮助时钟.setPeriod(0);
    // Drops what was recorded during start-up, since keeperTick() compares the whole list of
    // calls.
    f->desktop.calls.clear();
}

void ForegroundKeeperTest::cleanup() { f.reset(); }

// The calls column holds the expected requests in order, so it also shows where a tick stops:
// after asking for the foreground window, after bringing the trainer up, or after the click.
void ForegroundKeeperTest::keeperTick_data()
{
    QTest::addColumn<quint64>("front");
    QTest::addColumn<bool>("ownProcess");
    QTest::addColumn<bool>("pointClear");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("trainer in front") << quint64(mainWindow) << false << true << QStringList { "foreground" };
    QTest::newRow("another window") << quint64(otherWindow) << false << true
                                    << QStringList { "foreground", "bringToTop", "click" };
    QTest::newRow("no window at all") << quint64(0) << false << true
                                      << QStringList { "foreground", "bringToTop", "click" };
    QTest::newRow("click point covered")
        << quint64(otherWindow) << false << false << QStringList { "foreground", "bringToTop" };
    // The handle is the same as in the row "another window"; only the owning process differs, and
    // that alone must keep the tick from acting.
    QTest::newRow("the trainer's own message box")
        << quint64(otherWindow) << true << true << QStringList { "foreground" };
}

void ForegroundKeeperTest::keeperTick()
{
    QFETCH(quint64, front);
    QFETCH(bool, ownProcess);
    QFETCH(bool, pointClear);
    QFETCH(QStringList, calls);
    RecordingWindowSystem& desktop = f->desktop;
    desktop.front = front == mainWindow ? f->window().nativeHandle() : front;
    desktop.frontProcess = ownProcess ? getpid() : 4242;
    desktop.pointIsClear = pointClear;
    f->trainer->keeper().keeperTick();
    QStringList seen;
    for (const std::string& call : desktop.calls)
        seen << QString::fromStdString(call);
    QCOMPARE(seen, calls);
    // Rows without a click skip this check. The point is relative to the frame: with its top left
    // at (100, 50), the click must land on (370, 230).
    if (!desktop.clicks.empty())
        QCOMPARE(desktop.clicks.front(), desktop.frame.topLeft() + QPoint(270, 180));
}

// The title is matched exactly, spaces included: one space between the characters counts as the
// help viewer, none or two do not.
void ForegroundKeeperTest::helpWatch_data()
{
    QTest::addColumn<std::string>("title");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("the help viewer") << gbk("使 用 说 明") << true;
    QTest::newRow("other spacing") << gbk("使用说明") << false;
    QTest::newRow("two spaces") << gbk("使  用 说 明") << false;
    QTest::newRow("another title") << std::string("xterm") << false;
    QTest::newRow("no title") << std::string() << false;
}

void ForegroundKeeperTest::helpWatch()
{
    QFETCH(std::string, title);
    QFETCH(bool, hidden);
    MainWindow& w = f->window();
    f->desktop.front = otherWindow;
    f->desktop.frontTitle = title;
    // Switched off first, so that finding it on after the tick proves that the tick set it. The
    // keeper's period is likewise 0 from init().
    w.setAlwaysOnTop(false);
    f->trainer->keeper().helpWatchTick();
    QCOMPARE(f->state().foregroundTitle, title);
    QCOMPARE(w.windowVisible(), !hidden);
    QCOMPARE(w.窗口置顶时钟.period(), hidden ? 0 : TimerPeriods::keeperMs);
    QCOMPARE(w.alwaysOnTop(), !hidden);
    // Once another window comes in front, the trainer is back.
    f->desktop.frontTitle = "xterm";
    // In the help viewer row this tick has to undo the hiding, taking the period from 0 back to
    // keeperMs; in the other rows it must leave things as they were.
    f->trainer->keeper().helpWatchTick();
    QVERIFY(w.windowVisible());
    QCOMPARE(w.窗口置顶时钟.period(), TimerPeriods::keeperMs);
    QVERIFY(w.alwaysOnTop());
}

void ForegroundKeeperTest::helpWatchKeepsAlwaysOnTop_data()
{
    QTest::addColumn<std::string>("title");
    QTest::addColumn<bool>("keptOnTop"); // as the window manager has it before the tick
    QTest::addColumn<std::vector<bool>>("writes");
    QTest::newRow("kept on top") << std::string("xterm") << true << std::vector<bool> {};
    QTest::newRow("taken away by another program") << std::string("xterm") << false << std::vector<bool> { true };
    // Nothing is written here although the desktop has lost the setting: it is not put back while
    // the help viewer is in front.
    QTest::newRow("the help viewer in front") << gbk("使 用 说 明") << false << std::vector<bool> {};
}

// The setting is on all along; the tick puts it back only where it went.
void ForegroundKeeperTest::helpWatchKeepsAlwaysOnTop()
{
    QFETCH(std::string, title);
    QFETCH(bool, keptOnTop);
    QFETCH(std::vector<bool>, writes);
    QVERIFY(f->window().alwaysOnTop());
    f->desktop.front = otherWindow;
    f->desktop.frontTitle = title;
    f->desktop.keptOnTop = keptOnTop;
    f->desktop.onTopWrites.clear();
    f->trainer->keeper().helpWatchTick();
    QCOMPARE(f->desktop.onTopWrites, writes);
    // A repeated tick must not write again: where the first left { true }, the list stays { true }
    // and does not grow to { true, true }.
    f->trainer->keeper().helpWatchTick();
    QCOMPARE(f->desktop.onTopWrites, writes);
}

void ForegroundKeeperTest::timeUpBoxStaysAnswerable()
{
    MainWindow& w = f->window();
    timeLimitItem(w, " 5 分钟")->action()->trigger();
    // The box is the trainer's own window, in front while it is up.
    f->desktop.front = otherWindow;
    f->desktop.frontTitle = gbk("注意：");
    f->desktop.frontProcess = getpid();
    // Runs while the box is up. A failing QCOMPARE in here returns from the lambda only, so the
    // test goes on, but the failure still counts.
    f->messageBox.whileShown = [&] {
        f->trainer->keeper().helpWatchTick(); // re-arms the keeper meanwhile
        QCOMPARE(w.窗口置顶时钟.period(), TimerPeriods::keeperMs);
        f->trainer->keeper().keeperTick();
    };
    // Five minutes are 5 × 60 = 300 seconds, enough to bring up the box.
    f->tickSessionClock(300);
    QCOMPARE(f->messageBox.shown.size(), std::size_t(1));
    QVERIFY(f->desktop.clicks.empty());
}

void ForegroundKeeperTest::watchesRestWhileTheDesktopReports_data()
{
    QTest::addColumn<bool>("reports");
    QTest::addColumn<quint64>("front");
    QTest::addColumn<std::string>("title");
    QTest::addColumn<bool>("keeperRests");
    QTest::newRow("trainer in front") << true << quint64(mainWindow) << std::string() << true;
    // The keeper goes on clicking until the trainer is back in front.
    QTest::newRow("another window") << true << quint64(otherWindow) << std::string("xterm") << false;
    QTest::newRow("no window at all") << true << quint64(0) << std::string() << false;
    // The keeper is stopped, not resting.
    QTest::newRow("the help viewer") << true << quint64(otherWindow) << gbk("使 用 说 明") << false;
    QTest::newRow("a desktop that tells nothing") << false << quint64(mainWindow) << std::string() << false;
}

// Where the desktop reports its changes, a tick that left all as it should
// be lets its timer rest, and the next report (or a pause of the keeper,
// which the help watch must undo) wakes it.
void ForegroundKeeperTest::watchesRestWhileTheDesktopReports()
{
    QFETCH(bool, reports);
    QFETCH(quint64, front);
    QFETCH(std::string, title);
    QFETCH(bool, keeperRests);
    MainWindow& w = f->window();
    // init() left both timers at 0, and a stopped timer does not count as resting, so they need a
    // period before the ticks.
    w.窗口置顶时钟.setPeriod(1000);
    w.控制帮助时钟.setPeriod(100);
    f->desktop.reportsChanges = reports;
    f->desktop.front = front == mainWindow ? w.nativeHandle() : front;
    f->desktop.frontTitle = title;

    // The help watch goes first because it may itself start or stop the keeper's timer, as it does
    // for the help viewer, before the keeper's own tick runs.
    f->trainer->keeper().helpWatchTick();
    f->trainer->keeper().keeperTick();
    QCOMPARE(w.控制帮助时钟.resting(), reports);
    QCOMPARE(w.窗口置顶时钟.resting(), keeperRests);

    f->desktop.tellChange();
    QVERIFY(!w.控制帮助时钟.resting());
    QVERIFY(!w.窗口置顶时钟.resting());

    // Puts the help watch to rest again where the desktop reports, so that the check after
    // pauseKeeper() shows that the pause woke it.
    f->trainer->keeper().helpWatchTick();
    pauseKeeper(w);
    QVERIFY(!w.控制帮助时钟.resting());
}

// The title is the one that would otherwise hide the trainer, so a window still visible shows that
// the tick did not act on it. Not even the foreground window may be asked for.
void ForegroundKeeperTest::nothingWithoutAWindowSystem()
{
    f->desktop.isAvailable = false;
    f->desktop.front = otherWindow;
    f->desktop.frontTitle = gbk("使 用 说 明");
    f->trainer->keeper().keeperTick();
    f->trainer->keeper().helpWatchTick();
    QVERIFY(f->desktop.calls.empty());
    QVERIFY(f->window().windowVisible());
}

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(ForegroundKeeperTest)
#include "ForegroundKeeperTest.moc"
