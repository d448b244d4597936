// SPDX-License-Identifier: GPL-3.0-or-later
// Judging typed answers, counting them and the rewards.
#include "drill/Answers.h"
#include "drill/WordSets.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"
#include "window/TimerPeriods.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>

// Types into the trainer as a learner does and checks what the judging leaves behind: the captions
// that hold the right and wrong counts, the reward units, and the text and selection in the input
// box. A wrong answer is counted at once and stays selected, so the next typing replaces it. A
// right one is only judged at once; its count follows at the tick of 计数时钟, so the tests wait for
// it with QTRY_COMPARE. Each test gets a fixture of its own, which it starts itself and can give
// other word files first.
class AnswersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstCharacterOfAWordJudgesNothing();
    void correctAnswerCountsAndMovesOn();
    void countsReadBackFromCaptions();
    void wrongAnswerCountsAndStaysSelected();
    void retypingReplacesTheWrongAnswer();
    void spaceAfterHalfAWordVanishes();
    void spaceOnASelectedWrongAnswerCountsOnceMore();
    void limitAfterTheSpaceRuleRefusesMore_data();
    void limitAfterTheSpaceRuleRefusesMore();
    void fullWidthSpaceIsJudged();
    void anotherItemAfterAWrongAnswer();
    void wrongAnswerStaysSelectedAcrossAClick_data();
    void wrongAnswerStaysSelectedAcrossAClick();
    void twoCorrectJudgementsCountOnce();

private:
    void startSingle();
    std::unique_ptr<TrainerFixture> f;
};

// QtTest calls this before every test function and data row. One item in each file makes the draw
// certain: 中 among the single characters, 天空 among the two-character words.
void AnswersTest::init()
{
    f = std::make_unique<TrainerFixture>();
    f->writeFile("单字.txt", gbk("中"));
    f->writeFile("两字.txt", gbk("天空"));
}

// Runs after failed tests too, so no trainer or timer of one test reaches into the next.
void AnswersTest::cleanup() { f.reset(); }

void AnswersTest::startSingle()
{
    f->start();
    QCOMPARE(f->window().显示文字透明标签.caption(), gbk("中"));
}

void AnswersTest::firstCharacterOfAWordJudgesNothing()
{
    f->start();
    // Set 1 is the two-character words, so the item to type is now 天空.
    f->trainer->wordSets().chooseWordSet(1);
    MainWindow& w = f->window();
    f->type(QStringLiteral("天"));
    QVERIFY(!w.输入判断图片框.visible());
    // No answers yet is an empty caption, not "0".
    QCOMPARE(w.错误数标签.caption(), Text());
    f->type(QStringLiteral("空"));
    QVERIFY(w.输入判断图片框.visible());
    // The running timer shows that the answer was judged right but is not counted yet.
    QCOMPARE(w.计数时钟.period(), TimerPeriods::countingMs);
}

void AnswersTest::correctAnswerCountsAndMovesOn()
{
    startSingle();
    MainWindow& w = f->window();
    f->type(QStringLiteral("中"));
    QVERIFY(w.输入判断图片框.visible());
    QVERIFY(w.是否奖励图形按钮.visible());
    QVERIFY(w.奖励情况透明标签.visible());
    QVERIFY(w.奖励结果图形按钮.visible());
    QCOMPARE(w.文字输入编辑框.selectedText(), gbk("中"));
    QCOMPARE(w.正确数标签.caption(), Text()); // counted at the timer's tick
    QTRY_COMPARE(w.正确数标签.caption(), Text("1"));
    QCOMPARE(w.奖励情况透明标签.caption(), gbk("你已经得到 1 朵小红花"));
    QCOMPARE(w.文字输入编辑框.content(), Text());
    // Period 0 means the timer is stopped: one right answer gets one tick and so one count.
    QCOMPARE(w.计数时钟.period(), 0);
    QCOMPARE(w.错误数标签.caption(), Text());
    QVERIFY(w.文字输入编辑框.hasFocus());
}

void AnswersTest::countsReadBackFromCaptions()
{
    startSingle();
    MainWindow& w = f->window();
    // The caption itself is where the count is kept: awardFlower() reads 12 from it, adds one and
    // writes 13 back in ordinary digits.
    w.正确数标签.setCaption(gbk("１２")); // full-width digits count as digits
    f->trainer->answers().awardFlower();
    QCOMPARE(w.正确数标签.caption(), Text("13"));
    QCOMPARE(w.奖励情况透明标签.caption(), gbk("你已经得到 13 朵小红花"));
}

void AnswersTest::wrongAnswerCountsAndStaysSelected()
{
    startSingle();
    MainWindow& w = f->window();
    // Shown by hand first, so the check below proves that the wrong answer hid it.
    w.是否奖励图形按钮.setVisible(true);
    f->type(QStringLiteral("王"));
    QCOMPARE(w.错误数标签.caption(), Text("1"));
    QVERIFY(w.输入判断图片框.visible());
    QVERIFY(!w.是否奖励图形按钮.visible());
    QCOMPARE(w.文字输入编辑框.selectedText(), gbk("王"));
    QCOMPARE(w.显示文字透明标签.caption(), gbk("中"));
    QCOMPARE(w.计数时钟.period(), 0);
}

void AnswersTest::retypingReplacesTheWrongAnswer()
{
    startSingle();
    MainWindow& w = f->window();
    f->type(QStringLiteral("王"));
    // The box holds 王 before and after this key, yet the answer must be judged again. Judging only
    // when the text differs would leave the count at 1.
    f->type(QStringLiteral("王")); // the same wrong answer again counts again
    QCOMPARE(w.错误数标签.caption(), Text("2"));
    f->type(QStringLiteral("中"));
    QCOMPARE(w.文字输入编辑框.content(), gbk("中"));
    QTRY_COMPARE(w.正确数标签.caption(), Text("1"));
    QCOMPARE(w.错误数标签.caption(), Text("2"));
}

void AnswersTest::spaceAfterHalfAWordVanishes()
{
    f->start();
    f->trainer->wordSets().chooseWordSet(1);
    MainWindow& w = f->window();
    f->type(QStringLiteral("天"));
    f->typeSpace();
    QCOMPARE(w.文字输入编辑框.content(), gbk("天"));
    // The caret counts characters, not GBK bytes: 1 is just behind 天, where the second character
    // can follow.
    QCOMPARE(w.文字输入编辑框.lineEdit()->cursorPosition(), 1);
    QVERIFY(!w.输入判断图片框.visible());
    QCOMPARE(w.错误数标签.caption(), Text());
}

void AnswersTest::spaceOnASelectedWrongAnswerCountsOnceMore()
{
    startSingle();
    MainWindow& w = f->window();
    f->type(QStringLiteral("王"));
    QCOMPARE(w.错误数标签.caption(), Text("1"));
    // The space replaces the selected 王, is taken out again, and the restored 王 is judged afresh:
    // the count goes from 1 to 2.
    f->typeSpace();
    QCOMPARE(w.文字输入编辑框.content(), gbk("王"));
    QCOMPARE(w.错误数标签.caption(), Text("2"));
    QCOMPARE(w.文字输入编辑框.selectedText(), gbk("王"));
}

void AnswersTest::limitAfterTheSpaceRuleRefusesMore_data()
{
    QTest::addColumn<int>("caretKey");
    QTest::newRow("caret at the end") << int(Qt::Key_End);
    QTest::newRow("caret at the start") << int(Qt::Key_Home);
}

// The restored wrong answer fills the box: a key after it is refused just as
// it is without the space, whatever the caret's place.
void AnswersTest::limitAfterTheSpaceRuleRefusesMore()
{
    QFETCH(int, caretKey);
    startSingle();
    MainWindow& w = f->window();
    f->type(QStringLiteral("王"));
    f->typeSpace();
    QCOMPARE(w.错误数标签.caption(), Text("2"));
    // End and Home both drop the selection, so the next character would be added to 王 and not
    // replace it.
    QTest::keyClick(w.文字输入编辑框.lineEdit(), Qt::Key(caretKey));
    // Even the right answer is refused while 王 fills the box, and the refused key is not judged:
    // the wrong count stays at 2.
    f->type(QStringLiteral("中"));
    QCOMPARE(w.文字输入编辑框.content(), gbk("王"));
    QCOMPARE(w.错误数标签.caption(), Text("2"));
    // A right answer is counted only at a later tick, so an empty caption proves nothing until the
    // timer has had time to run.
    processEventsFor(50);
    QCOMPARE(w.正确数标签.caption(), Text());
}

void AnswersTest::fullWidthSpaceIsJudged()
{
    startSingle();
    // U+3000 is the two bytes A1 A1 in GBK, a whole character that fills a one-character item. It
    // is judged as an answer, where the ordinary space is taken out.
    f->type(QString(QChar(0x3000)));
    QCOMPARE(f->window().错误数标签.caption(), Text("1"));
    QCOMPARE(f->window().文字输入编辑框.content(), std::string("\xA1\xA1"));
}

void AnswersTest::anotherItemAfterAWrongAnswer()
{
    // Replaces the file from init() with two items. Either may be drawn first, so the wrong answer
    // is chosen as whichever was not.
    f->writeFile("单字.txt", gbk("中文"));
    f->start();
    MainWindow& w = f->window();
    const Text first = w.显示文字透明标签.caption();
    const QString wrong = first == gbk("中") ? QStringLiteral("文") : QStringLiteral("中");
    f->type(wrong);
    QCOMPARE(w.错误数标签.caption(), Text("1"));
    // Draw until the other item comes, which is the wrong answer typed.
    for (std::uint32_t tick = 0; w.显示文字透明标签.caption() == first; tick += 17) {
        f->tick = tick;
        QTest::mouseClick(w.换字词.widget(), Qt::LeftButton);
    }
    // Drawing another item leaves the typed answer standing, though it now matches; the right
    // count comes only after it is typed again.
    QCOMPARE(w.文字输入编辑框.content(), toText(wrong));
    // Typed again over the standing answer, it is judged against the new item.
    f->type(wrong);
    QTRY_COMPARE(w.正确数标签.caption(), Text("1"));
}

void AnswersTest::wrongAnswerStaysSelectedAcrossAClick_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    // The first column is matched against the whole button text, so its inner spaces count. The
    // last row changes the word set, which makes 天空 the right answer.
    QTest::newRow("another item") << QStringLiteral("换 一 个") << QStringLiteral("中");
    QTest::newRow("speak check box") << QStringLiteral("发    音") << QStringLiteral("中");
    QTest::newRow("pinyin check box") << QStringLiteral("拼音提示") << QStringLiteral("中");
    QTest::newRow("same mode again") << QStringLiteral("一个字") << QStringLiteral("中");
    QTest::newRow("two-character words") << QStringLiteral("两个字") << QStringLiteral("天空");
}

// A click elsewhere takes the focus away and the handler gives it back: the
// wrong answer is still selected, so the next typing replaces it.
void AnswersTest::wrongAnswerStaysSelectedAcrossAClick()
{
    QFETCH(QString, unit);
    QFETCH(QString, typed);
    startSingle();
    MainWindow& w = f->window();
    f->type(QStringLiteral("王"));
    QCOMPARE(w.错误数标签.caption(), Text("1"));
    const QList<QAbstractButton*> buttons = w.findChildren<QAbstractButton*>();
    const auto named = std::find_if(buttons.begin(), buttons.end(),
                                    [&](const QAbstractButton* each) { return each->text() == unit; });
    QVERIFY(named != buttons.end());
    QWidget* clicked = *named;
    // A check box reacts only over its mark and label, which may be narrower than the widget; 10
    // pixels from the left edge at half height lands there.
    QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(10, clicked->height() / 2));
    QVERIFY(w.文字输入编辑框.hasFocus());
    f->type(typed);
    QTRY_COMPARE(w.正确数标签.caption(), Text("1"));
    // Still 1: neither the click nor the returning focus judged the standing 王 again.
    QCOMPARE(w.错误数标签.caption(), Text("1"));
}

void AnswersTest::twoCorrectJudgementsCountOnce()
{
    startSingle();
    MainWindow& w = f->window();
    w.文字输入编辑框.setContent(gbk("中"));
    // The second right judgement comes before the tick that counts the first, and the two must
    // share one count.
    w.文字输入编辑框.setContent(gbk("中"));
    QTRY_COMPARE(w.正确数标签.caption(), Text("1"));
    // Leaves time for a second tick, which would show as 2.
    processEventsFor(50);
    QCOMPARE(w.正确数标签.caption(), Text("1"));
}

QTEST_MAIN(AnswersTest)
#include "AnswersTest.moc"
