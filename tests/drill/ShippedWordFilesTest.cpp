// SPDX-License-Identifier: GPL-3.0-or-later
// The word files that ship in 内容/, one for each word set: every item a whole slice of real
// GB2312 characters, so that no draw ever shows half a character, a stray
// byte or the same word twice as often as the others.
#include "drill/WordFile.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "window/WordSetTable.h"

#include <QSet>
#include <QTest>

#include <string>

namespace {

constexpr auto wordFolder = JW_SOURCE_DIR "/内容/";
// The draw yields at most 32,768 different items.
constexpr int reachableItems = 32768;

// The Chinese characters of GB2312: lead bytes B0 to F7, trail bytes A1 to FE;
// row D7 ends at F9.
constexpr unsigned char firstHanziLead = 0xB0;
constexpr unsigned char lastHanziLead = 0xF7;
constexpr unsigned char firstTrail = 0xA1;
constexpr unsigned char lastTrail = 0xFE;
constexpr unsigned char shortRowLead = 0xD7;
constexpr unsigned char shortRowLastTrail = 0xF9;
// Level 1 is rows B0 to D7: 3,755 characters.
constexpr unsigned char lastLevelOneLead = 0xD7;
constexpr int levelOneCharacters = 3755;

std::string wordFile(const QString& name) { return readWholeFile(QString::fromUtf8(wordFolder) + name); }

bool isGb2312Hanzi(unsigned char lead, unsigned char trail)
{
    if (lead < firstHanziLead || lead > lastHanziLead || trail < firstTrail || trail > lastTrail)
        return false;
    return lead != shortRowLead || trail <= shortRowLastTrail;
}

// "item 12 (B0A1...)" for a failure message.
QByteArray describeItem(int index, std::string_view item)
{
    return "item " + QByteArray::number(index + 1) + " ("
        + QByteArray(item.data(), static_cast<qsizetype>(item.size())).toHex().toUpper() + ")";
}

} // namespace

class ShippedWordFilesTest : public QObject {
    Q_OBJECT
private slots:
    void everyFileIsWholeItems_data();
    void everyFileIsWholeItems();
    void everyItemIsChineseCharacters_data();
    void everyItemIsChineseCharacters();
    void noItemComesTwice_data();
    void noItemComesTwice();
    void singleCharactersAreLevelOneInCodeOrder();
    void shortListsOfShippedWordsStayGbk_data();
    void shortListsOfShippedWordsStayGbk();

private:
    void addWordFiles();
};

void ShippedWordFilesTest::addWordFiles()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("itemBytes");
    for (const WordSet& set : wordSetTable)
        QTest::newRow(set.wordFile) << QString::fromUtf8(set.wordFile) << set.itemBytes;
}

void ShippedWordFilesTest::everyFileIsWholeItems_data() { addWordFiles(); }

// Nothing between, before or after the items: a single extra byte, a zero
// byte that ends the text early, or bytes taken for UTF-8 and converted
// would shift or lose every item after it.
void ShippedWordFilesTest::everyFileIsWholeItems()
{
    QFETCH(QString, fileName);
    QFETCH(int, itemBytes);
    const std::string bytes = wordFile(fileName);
    QVERIFY2(!bytes.empty(), "missing or empty");
    QCOMPARE(bytes.size() % static_cast<std::size_t>(itemBytes), std::size_t { 0 });
    QCOMPARE(textOfBytes(bytes).size(), bytes.size());
    QVERIFY2(WordFile::text(bytes) == bytes, "not loaded as the GBK bytes it holds");
    QVERIFY2(static_cast<int>(bytes.size() / itemBytes) <= reachableItems, "items beyond the reach of the draw");
}

void ShippedWordFilesTest::everyItemIsChineseCharacters_data() { addWordFiles(); }

// Each item shows as itemBytes / 2 Chinese characters, none of them a symbol,
// a letter or a code the learner's input method cannot produce.
void ShippedWordFilesTest::everyItemIsChineseCharacters()
{
    QFETCH(QString, fileName);
    QFETCH(int, itemBytes);
    const std::string bytes = wordFile(fileName);
    QVERIFY(!bytes.empty());
    const std::string_view all(bytes);
    for (std::size_t at = 0; at + itemBytes <= all.size(); at += itemBytes) {
        const std::string_view item = all.substr(at, itemBytes);
        const int index = static_cast<int>(at / itemBytes);
        for (std::size_t c = 0; c < item.size(); c += 2) {
            const auto lead = static_cast<unsigned char>(item[c]);
            const auto trail = static_cast<unsigned char>(item[c + 1]);
            QVERIFY2(isGb2312Hanzi(lead, trail), describeItem(index, item).constData());
        }
        const QString shown = toQString(item);
        QVERIFY2(shown.size() == itemBytes / 2, describeItem(index, item).constData());
        for (QChar character : shown)
            QVERIFY2(character.script() == QChar::Script_Han, describeItem(index, item).constData());
    }
}

void ShippedWordFilesTest::noItemComesTwice_data() { addWordFiles(); }

// A repeated item would be drawn twice as often as the others.
void ShippedWordFilesTest::noItemComesTwice()
{
    QFETCH(QString, fileName);
    QFETCH(int, itemBytes);
    const std::string bytes = wordFile(fileName);
    QVERIFY(!bytes.empty());
    QSet<QByteArray> seen;
    for (std::size_t at = 0; at + itemBytes <= bytes.size(); at += itemBytes) {
        const QByteArray item(bytes.data() + at, itemBytes);
        QVERIFY2(!seen.contains(item),
                 describeItem(static_cast<int>(at / itemBytes), item.toStdString()).constData());
        seen.insert(item);
    }
}

// The single-character set is the whole of GB2312 level 1, each character
// once, B0A1 first and D7F9 last.
void ShippedWordFilesTest::singleCharactersAreLevelOneInCodeOrder()
{
    std::string levelOne;
    for (unsigned lead = firstHanziLead; lead <= lastLevelOneLead; ++lead) {
        const unsigned lastCell = lead == shortRowLead ? shortRowLastTrail : lastTrail;
        for (unsigned trail = firstTrail; trail <= lastCell; ++trail) {
            levelOne += static_cast<char>(lead);
            levelOne += static_cast<char>(trail);
        }
    }
    const std::string bytes = wordFile(QStringLiteral("单字.txt"));
    QCOMPARE(static_cast<int>(bytes.size() / 2), levelOneCharacters);
    QVERIFY2(bytes == levelOne, "not level 1 in code order");
}

void ShippedWordFilesTest::shortListsOfShippedWordsStayGbk_data() { addWordFiles(); }

// A learner's own list in GBK, made of real words: every run of one to
// twelve shipped words, one a line, is taken for the GBK it is, and loses
// only its line breaks.
void ShippedWordFilesTest::shortListsOfShippedWordsStayGbk()
{
    QFETCH(QString, fileName);
    QFETCH(int, itemBytes);
    const std::string bytes = wordFile(fileName);
    QVERIFY(!bytes.empty());
    const std::size_t items = bytes.size() / std::size_t(itemBytes);
    for (std::size_t words = 1; words <= 12; ++words) {
        for (std::size_t first = 0; first + words <= items; ++first) {
            const std::string run = bytes.substr(first * std::size_t(itemBytes), words * std::size_t(itemBytes));
            std::string lines;
            for (std::size_t at = 0; at < run.size(); at += std::size_t(itemBytes))
                lines += run.substr(at, std::size_t(itemBytes)) + "\r\n";
            if (WordFile::text(lines, WordFile::Owner::learner) != run)
                QFAIL(describeItem(static_cast<int>(first), run).constData());
        }
    }
}

QTEST_GUILESS_MAIN(ShippedWordFilesTest)
#include "ShippedWordFilesTest.moc"
