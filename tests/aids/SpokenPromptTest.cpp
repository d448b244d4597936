// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken prompt's tick and its check box.
#include "aids/SpokenPrompt.h"
#include "aids/SpeechObject.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"

class SpokenPromptTest : public QObject {
    Q_OBJECT
private slots:
    void uncheckedTickMakesNoCall();
    void checkedTickSpeaksTheItem();
    void checkingSpeaksAtTheNextTick();
    void clickRefocusesEitherWay_data();
    void clickRefocusesEitherWay();
};

namespace {
struct PromptFixture : TrainerFixture {
    std::vector<std::string> calls;
    explicit PromptFixture(bool withEngine = true)
    {
        writeFile("单字.txt", gbk("中"));
        if (withEngine)
            makeSpeechEngine = [this] { return std::make_unique<RecordingSpeechEngine>(&calls); };
        start();
        calls.clear();
    }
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
    f.trainer->prompt().speakItem();
    QCOMPARE(f.calls, (std::vector<std::string> { "rate", "speak 中", "rate", "speak " }));
}

void SpokenPromptTest::checkingSpeaksAtTheNextTick()
{
    PromptFixture f;
    QTest::mouseClick(f.window().控制发音选择框.widget(), Qt::LeftButton, {}, QPoint(6, 10));
    QVERIFY(f.window().控制发音选择框.checked());
    // The speech timer ticks every two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!f.calls.empty(), 2500);
    QCOMPARE(f.calls.back(), std::string("speak 中"));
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
        f.trainer->prompt().speakItem(); // without an engine this is silent
    }
    QCOMPARE(f.state().speechVoice->isEmpty(), !withEngine);
}

QTEST_MAIN(SpokenPromptTest)
#include "SpokenPromptTest.moc"
