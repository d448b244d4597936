// SPDX-License-Identifier: GPL-3.0-or-later
// Who shows, hides and fills the pinyin hint.
#include "aids/PinyinHint.h"
#include "aids/Pinyin.h"
#include "aids/PinyinTable.h"
#include "drill/WordSets.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"
#include "window/Fonts.h"

#include <QLabel>

#include <set>

// Drives a whole trainer window and reads back the pinyin captions, the visibility of their labels
// and the keyboard focus. QtTest runs init() before each test and cleanup() after it, so the tests
// share no state: each starts with 齄, read zha, as word set 0 and 天空 as word set 1. Captions and
// visibility are checked apart, since a hidden label may still hold its pinyin. The last test
// instead measures syllables against the width that other units leave free.
class PinyinHintTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void filledWhileHiddenAtStart();
    void checkingShowsTheCurrentPinyin();
    void wordModesHideAndEmpty();
    void backToSingleCharactersRestores_data();
    void backToSingleCharactersRestores();
    void nonCharacterItemGivesNothing();
    void everySyllableFitsBothLabels();

private:
    int labelsShown();
    int shownWidth(const Unit& label);
    std::unique_ptr<TrainerFixture> f;
};

void PinyinHintTest::init()
{
    f = std::make_unique<TrainerFixture>();
    // Both files must exist before start(), which already fills the hint. With 齄 as the only item
    // of the first set, the expected caption is known.
    f->writeFile("单字.txt", gbk("齄"));
    f->writeFile("两字.txt", gbk("天空"));
    f->start();
}

void PinyinHintTest::cleanup() { f.reset(); }

// How many of the four pinyin labels show: they go together, so 0 or 4.
int PinyinHintTest::labelsShown()
{
    MainWindow& w = f->window();
    int shown = 0;
    for (Unit* label : std::initializer_list<Unit*> { &w.小写字母透明标签, &w.大写字母透明标签, &w.小写透明标签,
                                                      &w.大写透明标签 })
        shown += label->visible() ? 1 : 0;
    return shown;
}

void PinyinHintTest::filledWhileHiddenAtStart()
{
    MainWindow& w = f->window();
    QCOMPARE(labelsShown(), 0);
    QVERIFY(w.拼音选择选择框.visible());
    QCOMPARE(w.小写字母透明标签.caption(), Text("zha"));
    QCOMPARE(w.大写字母透明标签.caption(), Text("ZHA"));
}

void PinyinHintTest::checkingShowsTheCurrentPinyin()
{
    MainWindow& w = f->window();
    // A real mouse click takes the whole way from the box to the labels, which the tests that use
    // setChecked() cut short.
    QTest::mouseClick(w.拼音选择选择框.widget(), Qt::LeftButton, {}, QPoint(6, 10));
    QCOMPARE(labelsShown(), 4);
    QCOMPARE(w.小写字母透明标签.caption(), Text("zha"));
    // The click must not keep the focus on the box, or the next keys typed would miss the input
    // field.
    QVERIFY(w.文字输入编辑框.hasFocus());
    QTest::mouseClick(w.拼音选择选择框.widget(), Qt::LeftButton, {}, QPoint(6, 10));
    QCOMPARE(labelsShown(), 0);
    QCOMPARE(w.小写字母透明标签.caption(), Text("zha")); // hidden, not cleared
    QVERIFY(w.文字输入编辑框.hasFocus());
}

void PinyinHintTest::wordModesHideAndEmpty()
{
    MainWindow& w = f->window();
    w.拼音选择选择框.setChecked(true);
    // Called by hand so that the labels follow the box before the set changes; otherwise finding
    // them hidden afterwards would prove little.
    f->trainer->hint().togglePinyinLabels();
    f->trainer->wordSets().chooseWordSet(1);
    QVERIFY(!w.拼音选择选择框.visible());
    QCOMPARE(labelsShown(), 0);
    QCOMPARE(w.小写字母透明标签.caption(), Text());
    QCOMPARE(w.大写字母透明标签.caption(), Text());
}

void PinyinHintTest::backToSingleCharactersRestores_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("checked") << true;
    QTest::newRow("unchecked") << false;
}

void PinyinHintTest::backToSingleCharactersRestores()
{
    QFETCH(bool, checked);
    MainWindow& w = f->window();
    w.拼音选择选择框.setChecked(checked);
    f->trainer->wordSets().chooseWordSet(1);
    // Coming back has to rebuild the hint from the state of the box, which must outlast the time
    // the box was hidden: 4 labels if checked, 0 if not, and zha in either case.
    f->trainer->wordSets().chooseWordSet(0);
    QVERIFY(w.拼音选择选择框.visible());
    QCOMPARE(labelsShown(), checked ? 4 : 0);
    QCOMPARE(w.小写字母透明标签.caption(), Text("zha"));
}

void PinyinHintTest::nonCharacterItemGivesNothing()
{
    // Replaces the file init() wrote. The zha left over from 齄 must not survive the reload.
    f->writeFile("单字.txt", "AB");
    f->trainer->wordSets().loadWordSet();
    QCOMPARE(f->window().小写字母透明标签.caption(), Text());
    QCOMPARE(f->window().大写字母透明标签.caption(), Text());
}

// How many pixels of a label show from its left edge: up to the first unit
// stacked above it that covers part of it (the check boxes beside the hint
// paint their own background).
int PinyinHintTest::shownWidth(const Unit& label)
{
    // geometry() is relative to the parent widget, so the comparison below needs the label and the
    // units to share one.
    const QRect area = label.widget()->geometry();
    int right = area.x() + area.width();
    // The walk goes from the top down and ends at the label, as units after it lie beneath. A
    // label at x 100, 60 wide, under a visible unit at x 140 shows 40 px. A unit that starts at or
    // left of the label's own edge does not count.
    for (Unit* unit : f->window().stackingOrder()) {
        if (unit == &label)
            break;
        const QRect above = unit->widget()->geometry();
        if (unit->visible() && above.intersects(area) && above.x() > area.x())
            right = std::min(right, above.x());
    }
    return right - area.x();
}

// Every syllable shows whole in both letter labels, CHUANG, SHUANG and ZHUANG
// the widest of them, in the face the program maps "黑体" to.
void PinyinHintTest::everySyllableFitsBothLabels()
{
    Fonts::install();
    // Many characters share a syllable; the set keeps each one once, so it is measured once per
    // label.
    std::set<std::string> syllables;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            for (int number = 1; number <= PinyinTable::maxReadings; ++number)
                if (const Text reading = pinyinOf(std::string { char(lead), char(trail) }, number);
                    !reading.empty())
                    syllables.insert(reading);
    // With an empty set the loops below would measure nothing and pass.
    QVERIFY(syllables.count("chuang") && syllables.count("zhuang"));

    MainWindow& w = f->window();
    // The hint has to be showing before shownWidth() is asked, because that skips units that are
    // not visible.
    w.拼音选择选择框.setChecked(true);
    f->trainer->hint().togglePinyinLabels();
    QStringList cut;
    for (TransparentLabelUnit* unit : { &w.小写字母透明标签, &w.大写字母透明标签 }) {
        const int shown = shownWidth(*unit);
        const auto* label = qobject_cast<const QLabel*>(unit->widget());
        for (const std::string& syllable : syllables) {
            unit->setCaption(unit == &w.大写字母透明标签 ? upperCaseForm(syllable) : syllable);
            if (label->sizeHint().width() > shown)
                cut << label->text()
                        + QStringLiteral(" needs %1 of %2 px").arg(label->sizeHint().width()).arg(shown);
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
}

QTEST_MAIN(PinyinHintTest)
#include "PinyinHintTest.moc"
