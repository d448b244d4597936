// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken prompt's tick and its check box.
#include "aids/SpokenPrompt.h"
#include "aids/SpeechObject.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"

#include <atomic>

// Drives the spoken prompt through a started trainer and compares the exact list of calls a
// recording engine received. PromptFixture owns that list and a count of engine starts. The tests
// call speakItem() as the tick themselves, except checkingSpeaksAtTheNextTick(), which waits for
// the real timer. The engine comes up on another thread, so a test that expects speech waits for
// engineInPlace() before it reads the list.
class SpokenPromptTest : public QObject {
    Q_OBJECT
private slots:
    void uncheckedTickMakesNoCall();
    void checkedTickSpeaksTheItem();
    void checkingSpeaksAtTheNextTick();
    void noEngineUntilSpeechIsWanted();
    void clickRefocusesEitherWay_data();
    void clickRefocusesEitherWay();
};

namespace {
struct PromptFixture : TrainerFixture {
    std::vector<std::string> calls;
    // Atomic because the factory below runs on the engine's thread while the tests read the count
    // on their own.
    std::atomic<int> engineStarts = 0;
    explicit PromptFixture(bool withEngine = true)
    {
        writeFile("单字.txt", gbk("中"));
        // The factory must be set before start(). Left unset, it is as the base fixture has it,
        // and clickRefocusesEitherWay() then expects speechVoice to be empty.
        if (withEngine)
            makeSpeechEngine = [this] {
                ++engineStarts;
                return std::make_unique<RecordingSpeechEngine>(&calls);
            };
        start();
    }
    // The engine starts on its own thread; what it was asked is read once it is in place.
    bool engineInPlace() { return !state().speechVoice->isStarting(); }
};
} // namespace

void SpokenPromptTest::uncheckedTickMakesNoCall()
{
    PromptFixture f;
    f.trainer->prompt().speakItem();
    QVERIFY(f.calls.empty());
}

void SpokenPromptTest::checkedTickSpeaksTheItem()
{
    PromptFixture f;
    f.window().控制发音选择框.setChecked(true);
    f.trainer->prompt().speakItem();
    f.window().显示文字透明标签.setCaption(Text());
    // The engine may still be starting at either tick; what was asked meanwhile must arrive later,
    // in order.
    f.trainer->prompt().speakItem();
    QTRY_VERIFY(f.engineInPlace());
    // Five calls for two ticks: the voice is chosen once, then each tick sets the rate and speaks.
    // The empty caption still gives a "speak " call.
    QCOMPARE(f.calls, (std::vector<std::string> { "voice cmn", "rate", "speak 中", "rate", "speak " }));
}

void SpokenPromptTest::checkingSpeaksAtTheNextTick()
{
    PromptFixture f;
    // Unchecked, the timer rests after its first tick: the program sleeps
    // until the box is checked.
    QTRY_VERIFY_WITH_TIMEOUT(f.window().发音时钟.resting(), 2500);
    QTest::mouseClick(f.window().控制发音选择框.widget(), Qt::LeftButton, {}, QPoint(6, 10));
    QVERIFY(f.window().控制发音选择框.checked());
    QTRY_VERIFY(f.engineInPlace());
    // The speech timer ticks every two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(f.calls.size() == 3, 2500);
    QCOMPARE(f.calls, (std::vector<std::string> { "voice cmn", "rate", "speak 中" }));
}

void SpokenPromptTest::noEngineUntilSpeechIsWanted()
{
    PromptFixture f;
    MainWindow& w = f.window();
    f.trainer->prompt().speakItem();
    f.type(QStringLiteral("中"));
    QCOMPARE(f.engineStarts.load(), 0);
    // Checking the box starts it, before the first tick.
    QTest::mouseClick(w.控制发音选择框.widget(), Qt::LeftButton, {}, QPoint(6, 10));
    QVERIFY(f.state().speechVoice->isStarting());
    QTRY_VERIFY(f.engineInPlace());
    QCOMPARE(f.engineStarts.load(), 1);
    // From checked, three clicks go off, on, off: checking the box again must reuse the engine
    // already there.
    for (int click = 0; click < 3; ++click)
        QTest::mouseClick(w.控制发音选择框.widget(), Qt::LeftButton, {}, QPoint(6, 10));
    f.trainer->prompt().speakItem();
    QCOMPARE(f.engineStarts.load(), 1);
}

void SpokenPromptTest::clickRefocusesEitherWay_data()
{
    QTest::addColumn<bool>("withEngine");
    QTest::newRow("with speech") << true;
    QTest::newRow("without speech") << false;
}

void SpokenPromptTest::clickRefocusesEitherWay()
{
    QFETCH(bool, withEngine);
    PromptFixture f(withEngine);
    MainWindow& w = f.window();
    for (bool checked : { true, false }) {
        QTest::mouseClick(w.控制发音选择框.widget(), Qt::LeftButton, {}, QPoint(6, 10));
        QCOMPARE(w.控制发音选择框.checked(), checked);
        QVERIFY(w.文字输入编辑框.hasFocus());
        // The next tick acts on the new state.
        QTRY_VERIFY(f.engineInPlace());
        // Drops the "voice cmn" of the engine's start, so a checked tick leaves just the rate and
        // the item.
        f.calls.clear();
        f.trainer->prompt().speakItem();
        const std::vector<std::string> spoken = checked && withEngine
            ? std::vector<std::string> { "rate", "speak 中" }
            : std::vector<std::string> {};
        QCOMPARE(f.calls, spoken);
    }
    QCOMPARE(f.state().speechVoice->isEmpty(), !withEngine);
}

QTEST_MAIN(SpokenPromptTest)
#include "SpokenPromptTest.moc"
