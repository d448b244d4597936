// SPDX-License-Identifier: GPL-3.0-or-later
// The bound on the glyphs kept for the item and the input box: what they
// draw after Qt has let go of its glyphs, how many are held, and that the
// faces really are found afresh.
#include "window/GlyphBudget.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TestText.h"
#include "window/Fonts.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRawFont>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

QImage drawn(QWidget* widget) { return widget->grab().toImage(); }

// The first `count` characters of GBK's first level, in code order.
std::vector<Text> distinctCharacters(int count)
{
    std::vector<Text> characters;
    for (int lead = 0xB0; lead <= 0xD7 && int(characters.size()) < count; ++lead)
        for (int trail = 0xA1; trail <= 0xFE && int(characters.size()) < count; ++trail)
            characters.push_back({ char(lead), char(trail) });
    return characters;
}

} // namespace

class GlyphBudgetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Fonts::install(); }
    void init() { m_window = std::make_unique<MainWindow>(m_desktop); }
    void cleanup() { m_window.reset(); }
    void drawnAlikeAfterRelease_data();
    void drawnAlikeAfterRelease();
    void heldStaysWithinLimit();
    void facesFoundAfreshAtEachRelease();
    void boxCountsTextAndComposition();

private:
    RecordingWindowSystem m_desktop;
    std::unique_ptr<MainWindow> m_window;
};

void GlyphBudgetTest::drawnAlikeAfterRelease_data()
{
    QTest::addColumn<Text>("item");
    QTest::newRow("one character") << gbk("中");
    QTest::newRow("two characters") << gbk("中国");
    QTest::newRow("three characters") << gbk("打字员");
    QTest::newRow("four characters") << gbk("键舞飞花");
    QTest::newRow("Latin letter") << Text("a");
    QTest::newRow("user-defined area, not in the face") << Text("\xA2\xAB");
    QTest::newRow("line break drawn as a space") << gbk("地\r\n");
    QTest::newRow("one space") << Text(" ");
    QTest::newRow("empty") << Text();
}

// What Qt draws once it has let go of its glyphs, and again after a second
// release (fonts found afresh), is what it drew before: the item, the box,
// and the whole window with the other faces.
void GlyphBudgetTest::drawnAlikeAfterRelease()
{
    QFETCH(Text, item);
    MainWindow& w = *m_window;
    w.显示文字透明标签.setCaption(item);
    w.文字输入编辑框.setContent(item);
    const QImage label = drawn(w.显示文字透明标签.widget());
    const QImage box = drawn(w.文字输入编辑框.widget());
    const QImage window = drawn(&w);
    for (int release = 1; release <= 2; ++release) {
        w.glyphBudget().releaseNow();
        QCOMPARE(drawn(w.显示文字透明标签.widget()), label);
        QCOMPARE(drawn(w.文字输入编辑框.widget()), box);
        QCOMPARE(drawn(&w), window);
    }
}

void GlyphBudgetTest::heldStaysWithinLimit()
{
    MainWindow& w = *m_window;
    GlyphBudget& budget = w.glyphBudget();
    const auto characters = distinctCharacters(budget.limit() * 3);
    int highest = 0;
    int releases = 0;
    int previous = 0;
    for (const Text& character : characters) {
        w.显示文字透明标签.setCaption(character);
        drawn(w.显示文字透明标签.widget());
        QCoreApplication::processEvents(); // the release after the paint
        highest = std::max(highest, budget.charactersHeld());
        releases += budget.charactersHeld() < previous;
        previous = budget.charactersHeld();
    }
    QVERIFY2(highest <= budget.limit() + 1, qPrintable(QString::number(highest)));
    QCOMPARE(releases, int(characters.size()) / (budget.limit() + 1));
}

// Each release gives the item's and the box's fonts engines of their own,
// whose glyphs start empty; Qt keeps a widget's engines past a second
// release unless the font is renewed.
void GlyphBudgetTest::facesFoundAfreshAtEachRelease()
{
    MainWindow& w = *m_window;
    for (QWidget* widget : { w.显示文字透明标签.widget(), w.文字输入编辑框.widget() }) {
        std::vector<QRawFont> engines { QRawFont::fromFont(widget->font()) };
        QVERIFY(engines.back().isValid());
        QCOMPARE(QRawFont::fromFont(widget->font()), engines.back()); // kept while not released
        for (int release = 1; release <= 3; ++release) {
            w.glyphBudget().releaseNow();
            engines.push_back(QRawFont::fromFont(widget->font()));
            QVERIFY2(engines.back() != engines[engines.size() - 2], qPrintable(QString::number(release)));
            QCOMPARE(engines.back().pixelSize(), engines.front().pixelSize());
            QCOMPARE(engines.back().familyName(), engines.front().familyName());
        }
    }
}

// The box's typed text and the input method's composition both count; a
// composition in progress is drawn alike after a release.
void GlyphBudgetTest::boxCountsTextAndComposition()
{
    MainWindow& w = *m_window;
    GlyphBudget& budget = w.glyphBudget();
    budget.releaseNow();
    QCOMPARE(budget.charactersHeld(), 0);
    w.文字输入编辑框.setContent(gbk("中国"));
    drawn(w.文字输入编辑框.widget());
    QCOMPARE(budget.charactersHeld(), 2);
    QInputMethodEvent composing(QStringLiteral("华"), {});
    QCoreApplication::sendEvent(w.文字输入编辑框.lineEdit(), &composing);
    drawn(w.文字输入编辑框.widget());
    QCOMPARE(budget.charactersHeld(), 3);
    const QImage composed = drawn(w.文字输入编辑框.widget()); // the same again: nothing new
    QCOMPARE(budget.charactersHeld(), 3);
    budget.releaseNow();
    QCOMPARE(drawn(w.文字输入编辑框.widget()), composed);
    QCOMPARE(w.文字输入编辑框.shownText(), QStringLiteral("中国华"));
}

QTEST_MAIN(GlyphBudgetTest)
#include "GlyphBudgetTest.moc"
