// SPDX-License-Identifier: GPL-3.0-or-later
// The unit kinds other than the input box, and the window template.
#include "tests/support/EventRecorder.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TestText.h"
#include "window/ControlTheme.h"
#include "window/MainWindow.h"
#include "window/TimeLimits.h"
#include "window/TimerPeriods.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QMargins>)

namespace {
// How wide the column left of a menu item's text is looked at.
constexpr int markColumnWidth = 18;
} // namespace

class UnitsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void timerSamePeriodKeepsRhythm();
    void timerPeriods_data();
    void timerPeriods();
    void timersShareWakeUps();
    void timerWokenTicksOnItsBeat();
    void timerRest_data();
    void timerRest();
    void wordStoreSlicesBytes_data();
    void wordStoreSlicesBytes();
    void wordStoreRaisesContentChanged();
    void wordStoreMakesItsEditWhenShown();
    void frameAskedBeforeTheUnitsAreBuilt();
    void captionsArePlainText();
    void captionReachesLabelOnlyWhenChanged_data();
    void captionReachesLabelOnlyWhenChanged();
    void captionsDrawOnOneLine_data();
    void captionsDrawOnOneLine();
    void pictureBox_data();
    void pictureBox();
    void samePictureStartsOver();
    void animationDrawnAsTheLabelDrawsIt_data();
    void animationDrawnAsTheLabelDrawsIt();
    void unchangedFrameNotRepainted();
    void templateStartsAsDrawn();
    void menuBarAsListed();
    void outerSizeAroundTheFrame_data();
    void outerSizeAroundTheFrame();
    void themeSchemes_data();
    void themeSchemes();
    void menuMarksOnlyTheCheckedItem();

private:
    RecordingWindowSystem m_desktop;
    MainWindow* m_window = nullptr;
};

void UnitsTest::init() { m_window = new MainWindow(m_desktop); }

void UnitsTest::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void UnitsTest::timerSamePeriodKeepsRhythm()
{
    TimerUnit timer;
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    timer.setPeriod(300);
    QTest::qWait(200);
    timer.setPeriod(300); // unchanged: the tick still comes 300 ms after the start
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 250);
    timer.setPeriod(0);
}

void UnitsTest::timerPeriods_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("period");
    QTest::newRow("stop") << 0 << 0;
    QTest::newRow("negative counts as stop") << -5 << 0;
    QTest::newRow("start") << 1000 << 1000;
}

void UnitsTest::timerPeriods()
{
    QFETCH(int, written);
    QFETCH(int, period);
    TimerUnit timer(100);
    timer.setPeriod(written);
    QCOMPARE(timer.period(), period);
}

void UnitsTest::timersShareWakeUps()
{
    // Two timers started apart, as the help watch and the keeper are: the
    // slower one's ticks come to fall on wake-ups of the faster one, so the
    // program does not wake for each timer on its own. Wake-ups are counted
    // by the event loop's waits; the test ends once three ticks in a row
    // shared one.
    QEventLoop loop;
    int wakeUps = 0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     [&] { ++wakeUps; });
    std::vector<int> fastTicks;
    std::vector<int> slowTicks;
    const auto sharedInARow = [&] {
        if (slowTicks.size() < 3)
            return false;
        return std::all_of(slowTicks.end() - 3, slowTicks.end(), [&](int wakeUp) {
            return std::find(fastTicks.begin(), fastTicks.end(), wakeUp) != fastTicks.end();
        });
    };
    TimerUnit fast(100);
    fast.onTick = [&] {
        fastTicks.push_back(wakeUps);
        if (sharedInARow())
            loop.quit();
    };
    QTest::qSleep(30);
    TimerUnit slow(300);
    slow.onTick = [&] {
        slowTicks.push_back(wakeUps);
        if (sharedInARow())
            loop.quit();
    };
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY2(sharedInARow(), "the slower timer's last ticks woke the program on their own");
}

void UnitsTest::timerWokenTicksOnItsBeat()
{
    constexpr int period = 200;
    TimerUnit timer;
    int ticks = 0;
    timer.onTick = [&] {
        ++ticks;
        timer.rest();
    };
    QElapsedTimer since;
    timer.setPeriod(period);
    since.start();
    QTRY_COMPARE(ticks, 1);
    QVERIFY(timer.resting());
    QTest::qWait(period * 3 / 2);
    QCOMPARE(ticks, 1);
    timer.wake();
    // The next tick is the one the timer would have had had it never rested,
    // not a full period after the wake: within a coarse timer's slack of a
    // multiple of the period from its start.
    const int intoBeat = static_cast<int>((since.elapsed() + timer.remainingMs()) % period);
    QVERIFY2(std::min(intoBeat, period - intoBeat) <= period / 20 + 2,
             qPrintable(QStringLiteral("%1 ms off the beat").arg(intoBeat)));
    QTRY_COMPARE(ticks, 2);
}

void UnitsTest::timerRest_data()
{
    QTest::addColumn<int>("written"); // the period written while resting; -1 for none
    QTest::addColumn<bool>("resting");
    QTest::addColumn<bool>("ticks"); // within two periods, woken or not
    QTest::newRow("left alone") << -1 << true << false;
    QTest::newRow("the same period again") << 100 << true << false;
    QTest::newRow("a new period") << 150 << false << true;
    QTest::newRow("stopped") << 0 << false << false;
}

void UnitsTest::timerRest()
{
    QFETCH(int, written);
    QFETCH(bool, resting);
    QFETCH(bool, ticks);
    TimerUnit timer(100);
    int seen = 0;
    timer.onTick = [&] { ++seen; };
    timer.rest();
    QVERIFY(timer.resting());
    QCOMPARE(timer.remainingMs(), -1);
    if (written >= 0)
        timer.setPeriod(written);
    QCOMPARE(timer.resting(), resting);
    QTest::qWait(300);
    QCOMPARE(seen > 0, ticks);
    // A stopped timer stays stopped, woken or not; a running one is not put back.
    timer.wake();
    QCOMPARE(timer.resting(), false);
    QCOMPARE(timer.remainingMs() >= 0, timer.period() > 0);
}

void UnitsTest::wordStoreSlicesBytes_data()
{
    QTest::addColumn<std::string>("content");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<std::string>("selected");
    QTest::newRow("second word") << gbk("天空大地") << 4 << 4 << gbk("大地");
    QTest::newRow("slice across a line break")
        << gbk("天空") + "\r\n" + gbk("大地") << 4 << 4 << "\r\n" + gbk("大");
    QTest::newRow("cut character kept as bytes") << gbk("天空") << 1 << 2 << std::string("\xEC\xBF");
    QTest::newRow("past the end") << gbk("天空") << 8 << 4 << std::string();
    QTest::newRow("empty store") << std::string() << 0 << 4 << std::string();
    QTest::newRow("whole") << gbk("天空") << 0 << -1 << gbk("天空");
}

void UnitsTest::wordStoreSlicesBytes()
{
    QFETCH(std::string, content);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(std::string, selected);
    MultiLineEditBoxUnit& store = m_window->载入字词编辑框;
    store.setContent(content);
    store.setSelectionStart(start);
    store.setSelectionLength(length);
    QCOMPARE(store.selectedText(), selected);
}

void UnitsTest::wordStoreRaisesContentChanged()
{
    int changes = 0;
    m_window->载入字词编辑框.onContentChanged = [&] { ++changes; };
    m_window->载入字词编辑框.setContent(Text(10'000'000, 'x'));
    m_window->载入字词编辑框.setContent(Text(10'000'000, 'x'));
    QCOMPARE(changes, 2);
}

void UnitsTest::wordStoreMakesItsEditWhenShown()
{
    // Hidden, as the template keeps it, the store holds its words without a
    // text edit (nor the document behind one); shown, it makes one that fills
    // its place in its look, shows the words and takes keys for its unit.
    MultiLineEditBoxUnit& store = m_window->载入字词编辑框;
    store.setContent(gbk("天空海洋"));
    QVERIFY(!m_window->findChild<QPlainTextEdit*>());
    int keys = 0;
    int presses = 0;
    store.onKeyPressed = [&](int, int) { ++keys; };
    store.onLeftButtonPressed = [&](int, int, int) { ++presses; };
    store.setEnabled(true);
    store.setVisible(true);
    auto* edit = m_window->findChild<QPlainTextEdit*>();
    QVERIFY(edit);
    QCOMPARE(edit->toPlainText(), QStringLiteral("天空海洋"));
    QCOMPARE(edit->geometry(), store.widget()->rect());
    QCOMPARE(store.widget()->size(), QSize(51, 22));
    QCOMPARE(edit->font().pixelSize(), 19);
    QCOMPARE(edit->palette().color(QPalette::Text), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    QVERIFY(edit->isEnabled());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(keys, 1);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QCOMPARE(presses, 1);
    store.setVisible(false);
    store.setContent(gbk("大地"));
    store.setVisible(true);
    QCOMPARE(m_window->findChildren<QPlainTextEdit*>().size(), 1);
    QCOMPARE(edit->toPlainText(), QStringLiteral("大地"));
}

void UnitsTest::frameAskedBeforeTheUnitsAreBuilt()
{
    // The window manager is asked for the frame as soon as the native window
    // exists, with the flags that decide the frame, before the units are
    // built: its answer comes meanwhile, not while the learner waits.
    RecordingWindowSystem desktop;
    int asks = 0;
    bool unitsThen = true;
    Qt::WindowFlags flagsThen;
    desktop.onFrameAsked = [&](WindowSystem::WindowId id) {
        ++asks;
        const QWidget* window = QWidget::find(static_cast<WId>(id));
        unitsThen = !window || window->findChild<QLineEdit*>();
        flagsThen = window ? window->windowFlags() : Qt::WindowFlags();
    };
    MainWindow window(desktop);
    QCOMPARE(asks, 1);
    QVERIFY(!unitsThen);
    QCOMPARE(flagsThen, window.windowFlags());
}

void UnitsTest::captionsArePlainText()
{
    m_window->显示文字透明标签.setCaption("<b>x</b>");
    auto* label = static_cast<QLabel*>(m_window->显示文字透明标签.widget());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("<b>x</b>"));
    m_window->正确数标签.setCaption(gbk("中") + "\xD6");
    QCOMPARE(m_window->正确数标签.caption(), gbk("中") + "\xD6"); // bytes kept as written
}

void UnitsTest::captionReachesLabelOnlyWhenChanged_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("the same count each second") << QStringList { "12", "12", "12" };
    QTest::newRow("back to an earlier count") << QStringList { "1", "2", "1" };
    QTest::newRow("empty on a new label") << QStringList { "" };
    QTest::newRow("emptied") << QStringList { "7", "" };
}

void UnitsTest::captionReachesLabelOnlyWhenChanged()
{
    // Unchanged captions are not written again; what the label shows and
    // tells assistive technology (its name) still follows every change.
    QFETCH(QStringList, writes);
    LabelUnit& label = m_window->速度数标签;
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(label.widget());
    for (const QString& caption : writes) {
        label.setCaption(toText(caption));
        QCOMPARE(static_cast<QLabel*>(label.widget())->text(), caption);
        QCOMPARE(told->text(QAccessible::Name), caption);
        QCOMPARE(told->text(QAccessible::Description), QStringLiteral("正确速度"));
        QCOMPARE(label.caption(), toText(caption));
    }
}

void UnitsTest::captionsDrawOnOneLine_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<std::string>("caption");
    QTest::addColumn<std::string>("looksLike");
    QTest::newRow("item with CR LF") << true << gbk("地") + "\r\n" << gbk("地");
    QTest::newRow("CR LF inside") << true << gbk("天") + "\r\n" + gbk("地") << gbk("天  地");
    QTest::newRow("line feed alone") << true << gbk("天") + "\n" + gbk("地") << gbk("天 地");
    QTest::newRow("other control characters") << true << gbk("天") + "\x0B\x0C\x01" + gbk("地") << gbk("天   地");
    QTest::newRow("label centred both ways") << false << gbk("0 分") + "\r\n" + gbk("1 秒") << gbk("0 分  1 秒");
}

// A caption with line breaks is drawn on one line, as if they were spaces:
// not broken into lines and clipped by the label's height.
void UnitsTest::captionsDrawOnOneLine()
{
    QFETCH(bool, transparent);
    QFETCH(std::string, caption);
    QFETCH(std::string, looksLike);
    CaptionUnit& unit = transparent ? static_cast<CaptionUnit&>(m_window->显示文字透明标签)
                                    : static_cast<CaptionUnit&>(m_window->计时标签);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const auto drawn = [&](const Text& text) {
        unit.setCaption(text);
        QWidget* widget = unit.widget();
        return widget->window()->grab(QRect(widget->mapTo(widget->window(), QPoint()), widget->size())).toImage();
    };
    const QImage expected = drawn(looksLike);
    QCOMPARE(drawn(caption), expected);
    QCOMPARE(unit.caption(), caption); // the bytes stay as written
}

void UnitsTest::pictureBox_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("frames");
    QTest::newRow("correct mark") << MainWindow::correctPicture() << true << 2;
    QTest::newRow("wrong mark") << MainWindow::wrongPicture() << true << 4;
    QTest::newRow("garbage") << QByteArray("GIF89a not really") << false << 0;
    QTest::newRow("nothing") << QByteArray() << false << 0;
}

void UnitsTest::pictureBox()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, shown);
    QFETCH(int, frames);
    PictureBoxUnit& box = m_window->输入判断图片框;
    box.setPicture(data);
    QCOMPARE(box.hasPicture(), shown);
    if (frames) {
        QVERIFY(box.movie());
        QCOMPARE(box.movie()->frameCount(), frames);
        QCOMPARE(box.movie()->state(), QMovie::Running);
    }
}

void UnitsTest::samePictureStartsOver()
{
    PictureBoxUnit& box = m_window->输入判断图片框;
    box.setPicture(MainWindow::wrongPicture());
    QMovie* wrong = box.movie();
    QVERIFY(wrong->jumpToFrame(2));
    box.setPicture(MainWindow::wrongPicture());
    // Not decoded anew: the same animation, from its first frame.
    QCOMPARE(box.movie(), wrong);
    QCOMPARE(box.movie()->currentFrameNumber(), 0);
    QCOMPARE(box.movie()->state(), QMovie::Running);
    box.setPicture(MainWindow::correctPicture());
    QCOMPARE(box.movie()->frameCount(), 2);
    QCOMPARE(box.movie()->state(), QMovie::Running);
}

void UnitsTest::animationDrawnAsTheLabelDrawsIt_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::newRow("correct mark") << MainWindow::correctPicture() << QSize();
    QTest::newRow("wrong mark") << MainWindow::wrongPicture() << QSize();
    QTest::newRow("wrong mark, box resized") << MainWindow::wrongPicture() << QSize(57, 23);
}

// Each frame of an animation looks exactly as a label playing the movie
// itself, stretched at each paint, draws it; also after the box is resized.
void UnitsTest::animationDrawnAsTheLabelDrawsIt()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    PictureBoxUnit& box = m_window->输入判断图片框;
    auto* shown = static_cast<QLabel*>(box.widget());
    box.setPicture(data);
    QVERIFY(box.movie());

    QByteArray referenceData = data;
    QBuffer referenceBuffer(&referenceData);
    QVERIFY(referenceBuffer.open(QIODevice::ReadOnly));
    QMovie referenceMovie(&referenceBuffer, QByteArray());
    referenceMovie.setCacheMode(QMovie::CacheAll);
    QLabel reference(shown->parentWidget());
    reference.setFrameStyle(shown->frameStyle());
    reference.setLineWidth(shown->lineWidth());
    reference.setPalette(shown->palette());
    reference.setScaledContents(true);
    reference.setMovie(&referenceMovie);

    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            if (!size.isValid())
                break;
            shown->resize(size);
        }
        reference.setGeometry(shown->geometry());
        for (int frame = 0; frame < box.movie()->frameCount(); ++frame) {
            QVERIFY(box.movie()->jumpToFrame(frame));
            QVERIFY(referenceMovie.jumpToFrame(frame));
            const QImage expected = reference.grab().toImage();
            QCOMPARE(shown->grab().toImage(), expected);
        }
    }
}

// The judgement shows its mark again at each answer: when the frame already
// shown does not change, the box is not drawn again; when it does, it is.
void UnitsTest::unchangedFrameNotRepainted()
{
    PictureBoxUnit& box = m_window->输入判断图片框;
    box.setVisible(true);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    box.setPicture(MainWindow::wrongPicture());
    box.movie()->setPaused(true);
    QApplication::processEvents();
    EventRecorder<QObject*> paints(QEvent::Paint, [](QObject* watched, QEvent*) { return watched; });
    paints.watch(box.widget());

    box.setPicture(MainWindow::wrongPicture()); // from its first frame, as shown
    box.movie()->setPaused(true);
    QApplication::processEvents();
    QCOMPARE(paints.seen.size(), std::size_t { 0 });

    QVERIFY(box.movie()->jumpToFrame(1));
    QApplication::processEvents();
    QCOMPARE(paints.seen.size(), std::size_t { 1 });
    box.setPicture(MainWindow::wrongPicture());
    box.movie()->setPaused(true);
    QApplication::processEvents();
    QCOMPARE(paints.seen.size(), std::size_t { 2 });
}

void UnitsTest::templateStartsAsDrawn()
{
    MainWindow& w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("键舞飞花"));
    QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.显示文字透明标签.caption(), Text(" "));
    QCOMPARE(w.显示预设时间透明标签.caption(), gbk("目前无时间限制"));
    QCOMPARE(w.计时标签.caption(), gbk("计时器"));
    QCOMPARE(w.正确数标签.caption(), Text());
    QCOMPARE(w.文字输入编辑框.maximumLength(), 2);
    QVERIFY(w.选择单字单选框.checked());
    QVERIFY(w.拼音选择选择框.visible() && !w.拼音选择选择框.checked());
    for (Unit* hidden : std::initializer_list<Unit*> {
             &w.初始化按钮, &w.奖励情况透明标签, &w.奖励结果图形按钮, &w.是否奖励图形按钮, &w.输入判断图片框,
             &w.小写透明标签, &w.大写透明标签, &w.小写字母透明标签, &w.大写字母透明标签, &w.载入字词编辑框 })
        QVERIFY(!hidden->visible());
    QVERIFY(!w.载入字词编辑框.enabled());
    QCOMPARE(w.发音时钟.period(), TimerPeriods::speechMs);
    QCOMPARE(w.控制帮助时钟.period(), TimerPeriods::helpWatchMs);
    QCOMPARE(w.窗口置顶时钟.period(), TimerPeriods::keeperMs);
    QCOMPARE(w.计时时钟.period(), 0);
    QCOMPARE(w.计数时钟.period(), 0);
    QCOMPARE(textLength(MainWindow::linkSlogan()), 59);
    // The first unit of the stacking order lies on top of the others.
    QCOMPARE(w.centralWidget()->children().last(), static_cast<QObject*>(w.超级链接框1.widget()));
    // Every unit lies inside the client area.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (Unit* unit : w.stackingOrder())
        QVERIFY2(w.centralWidget()->rect().contains(unit->widget()->geometry()),
                 qPrintable(unit->widget()->accessibleName()));
}

void UnitsTest::menuBarAsListed()
{
    // Each menu with its items as the menu bar shows them; a check mark as "✓".
    QStringList shown;
    for (QAction* menu : m_window->menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions())
            items << item->text() + (item->isChecked() ? QStringLiteral("✓") : QString());
        shown << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    // The limits in the table's order, none of them set at start.
    QStringList limits;
    for (const TimeLimit& limit : timeLimits) {
        const QString text = QString::fromUtf8(limit.menuText);
        limits << (text == QStringLiteral("无限制") ? text + QStringLiteral("✓") : text);
    }
    QCOMPARE(shown,
             QStringList({ QStringLiteral("文件: 退出"),
                           QStringLiteral("选择时间: ") + limits.join(QStringLiteral(", ")),
                           QStringLiteral("帮助: 关于, 查看帮助") }));
}

void UnitsTest::outerSizeAroundTheFrame_data()
{
    QTest::addColumn<std::optional<QMargins>>("toldBeforeMapping");
    QTest::addColumn<std::optional<QMargins>>("toldOnceShown");
    // How often the shown window's frame is asked for in vain first.
    QTest::addColumn<int>("untoldLooks");
    // false: the title bar is too tall for the template's 375 px.
    QTest::addColumn<bool>("templateHeight");

    const std::optional<QMargins> untold;
    const QMargins openbox(1, 20, 1, 1);
    QTest::newRow("openbox") << std::optional(openbox) << untold << 0 << true;
    QTest::newRow("borders, no title bar") << std::optional(QMargins(4, 4, 4, 4)) << untold << 0 << true;
    QTest::newRow("mutter: no side borders, tall title bar")
        << std::optional(QMargins(0, 37, 0, 0)) << untold << 0 << false;
    QTest::newRow("no window manager, no frame") << std::optional(QMargins()) << untold << 0 << true;
    QTest::newRow("KWin: told only once shown") << untold << std::optional(QMargins(0, 41, 0, 0)) << 0 << false;
    QTest::newRow("KWin, busy: told a moment after the map")
        << untold << std::optional(QMargins(0, 41, 0, 0)) << 2 << false;
    QTest::newRow("openbox told only once shown") << untold << std::optional(openbox) << 0 << true;
}

void UnitsTest::outerSizeAroundTheFrame()
{
    QFETCH(std::optional<QMargins>, toldBeforeMapping);
    QFETCH(std::optional<QMargins>, toldOnceShown);
    QFETCH(int, untoldLooks);
    QFETCH(bool, templateHeight);
    MainWindow& w = *m_window;
    m_desktop.toldFrames = { toldBeforeMapping };
    m_desktop.toldFrames.insert(m_desktop.toldFrames.end(), untoldLooks, std::nullopt);
    m_desktop.toldFrames.push_back(toldOnceShown);
    // The window's size at each exposure.
    EventRecorder<QSize> exposures(QEvent::Expose, [&w](QObject*, QEvent*) { return w.size(); });
    w.winId();
    exposures.watch(w.windowHandle());

    w.createAndShow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QMargins frame = toldBeforeMapping ? *toldBeforeMapping : *toldOnceShown;
    QTRY_COMPARE(w.size().grownBy(frame).width(), MainWindow::outerWidth);
    if (templateHeight) {
        QCOMPARE(w.size().grownBy(frame).height(), MainWindow::outerHeight);
    } else {
        QVERIFY(w.size().grownBy(frame).height() > MainWindow::outerHeight);
        QCOMPARE(w.height(), w.menuBar()->height() + w.centralWidget()->minimumHeight());
    }
    // Centred on the screen by its outer frame.
    const QRect outer = w.geometry().marginsAdded(frame);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(std::abs(outer.center().x() - screen.center().x()) <= 1);
    QVERIFY(std::abs(outer.center().y() - screen.center().y()) <= 1);
    // A frame told before mapping gives the final size from the first exposure.
    QVERIFY(!exposures.seen.empty());
    if (toldBeforeMapping)
        QCOMPARE(exposures.seen.front(), w.size());
}

void UnitsTest::themeSchemes_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("blue-grey") << 1 << QColor(123, 158, 189);
    QTest::newRow("olive green") << 2 << QColor(164, 185, 127);
    QTest::newRow("silver") << 3 << QColor(198, 197, 215);
    QTest::newRow("off") << 4 << QColor();
}

void UnitsTest::themeSchemes()
{
    QFETCH(int, scheme);
    QFETCH(QColor, colour);
    ControlTheme::switchOn(scheme);
    QCOMPARE(ControlTheme::schemeColour(scheme), colour);
    QCOMPARE(ControlTheme::currentScheme(), colour.isValid() ? scheme : 0);
    // A button drawn now shows the scheme's frame at its edge.
    QPushButton button(QStringLiteral("OK"));
    button.resize(80, 26);
    const QImage image = button.grab().toImage();
    if (colour.isValid())
        QCOMPARE(image.pixelColor(40, 0), colour);
    else
        QVERIFY(image.pixelColor(40, 0) != QColor(164, 185, 127));
}

// The time-limit menu as the learner opens it: a mark beside the checked
// item only, and no empty box beside the others.
void UnitsTest::menuMarksOnlyTheCheckedItem()
{
    ControlTheme::switchOn(2);
    QMenu* menu = m_window->menuBar()->actions().at(1)->menu();
    QCOMPARE(menu->title(), QStringLiteral("选择时间"));
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QImage image = menu->grab().toImage();
    QStringList marked;
    for (QAction* action : menu->actions()) {
        // The column left of the item's text, where a mark or a box goes.
        const QRect item = menu->actionGeometry(action);
        const QRect column(item.left() + 2, item.top() + 1, markColumnWidth, item.height() - 2);
        bool uniform = true;
        for (int y = column.top(); y <= column.bottom(); ++y)
            for (int x = column.left(); x <= column.right(); ++x)
                uniform = uniform && image.pixel(x, y) == image.pixel(column.topLeft());
        if (!uniform)
            marked << action->text();
    }
    menu->hide();
    ControlTheme::switchOn(0);
    QCOMPARE(marked, QStringList { QStringLiteral("无限制") });
}

QTEST_MAIN(UnitsTest)
#include "UnitsTest.moc"
