// SPDX-License-Identifier: GPL-3.0-or-later
// What a word file's bytes give the word store: GBK as it stands (a
// learner's own list without its line breaks and spaces), UTF-8 and UTF-16
// from a learner's editor converted to two bytes a character, nothing in
// between mistaken for either, and no more read than the store takes.
#include "drill/WordFile.h"
#include "platform/Files.h"
#include "tests/support/TestText.h"

#include <QTest>

using Owner = WordFile::Owner;
Q_DECLARE_METATYPE(WordFile::Owner)

class WordFileReadingTest : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void piecesDoNotMatter_data();
    void piecesDoNotMatter();
    void readsOnlyWhatTheStoreTakes_data();
    void readsOnlyWhatTheStoreTakes();
};

namespace {

const std::string bom = "\xEF\xBB\xBF";
const std::string question = "\xA3\xBF"; // the full-width "？" in GBK

// A file of `bytes` made of `unit` over and over, handed out as it is asked
// for, that tells how much of it was taken.
class CountingFile final : public ByteSource {
public:
    CountingFile(std::string unit, std::size_t bytes)
        : m_bytes(bytes)
    {
        while (m_piece.size() < (std::size_t(1) << 16))
            m_piece += unit;
        m_piece.resize(m_piece.size() - m_piece.size() % unit.size());
    }
    std::string_view next() override
    {
        const std::size_t size = std::min(m_piece.size(), m_bytes - std::min(m_bytes, m_offset));
        m_offset += size;
        m_handedOut += size;
        return std::string_view(m_piece).substr(0, size);
    }
    void rewind() override { m_offset = 0; }
    std::size_t handedOut() const { return m_handedOut; }

private:
    std::string m_piece;
    std::size_t m_bytes;
    std::size_t m_offset = 0;
    std::size_t m_handedOut = 0;
};

} // namespace

void WordFileReadingTest::text_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<std::string>("words");
    const std::string skyEarthGbk = gbk("天空大地");
    const std::string skyEarthUtf8 = "天空大地";
    const std::string linesGbk = gbk("天空") + "\r\n" + gbk("大地") + "\r\n";

    // GBK stays byte for byte; a learner's list loses its line breaks and
    // spaces, found character by character.
    QTest::newRow("GBK, back to back") << skyEarthGbk << Owner::shipped << skyEarthGbk;
    QTest::newRow("shipped GBK, one word a line") << linesGbk << Owner::shipped << linesGbk;
    QTest::newRow("learner's GBK, one word a line") << linesGbk << Owner::learner << skyEarthGbk;
    QTest::newRow("learner's GBK, spaces, tabs, full-width spaces") << " " + gbk("天空") + "\t" + gbk("　大地　")
            + " \n" << Owner::learner << skyEarthGbk;
    // 啊、 is B0A1 A1A2: the A1A1 across the two characters is no space.
    QTest::newRow("learner's GBK, no full-width space across characters")
        << gbk("啊、") << Owner::learner << gbk("啊、");
    QTest::newRow("learner's GBK, ASCII and a lone lead byte stay")
        << std::string("ab\n\xD6") << Owner::learner << std::string("ab\xD6");
    QTest::newRow("plain ASCII") << std::string("ab cd\r\n") << Owner::shipped << std::string("ab cd\r\n");
    QTest::newRow("GBK ends at a zero byte")
        << skyEarthGbk + std::string("\0\xD6\xD0", 3) << Owner::shipped << skyEarthGbk;

    // UTF-8 becomes GBK without its line breaks and spaces, whoever saved it.
    QTest::newRow("UTF-8, back to back") << skyEarthUtf8 << Owner::shipped << skyEarthGbk;
    QTest::newRow("UTF-8, one word a line") << std::string("天空\n大地\n") << Owner::learner << skyEarthGbk;
    QTest::newRow("UTF-8, CR LF, tabs, spaces, ideographic spaces")
        << std::string("  天空\r\n\t大\u3000地 \r\n\r\n") << Owner::learner << skyEarthGbk;
    QTest::newRow("UTF-8 with a byte-order mark") << bom + "天空\n大地" << Owner::learner << skyEarthGbk;
    QTest::newRow("a byte-order mark alone") << bom << Owner::learner << std::string();
    QTest::newRow("UTF-8 ends at a zero byte") << std::string("天空\0大地", 13) << Owner::learner << gbk("天空");

    // Two bytes for every character a learner sees, so that no item is cut
    // across characters.
    QTest::newRow("a character GBK lacks")
        << std::string("天空\n😀地\n大地\n海洋\n森林\n") << Owner::learner << gbk("天空？地大地海洋森林");
    QTest::newRow("Hangul, a combining accent, the euro sign, a control")
        << std::string("한天e\u0301地€\x01") << Owner::learner << gbk("？天ｅ？地？？");
    QTest::newRow("ASCII letters, digits and signs become full-width")
        << std::string("天空\nab\nA1\n?!\n") << Owner::learner << gbk("天空ａｂＡ１？！");
    QTest::newRow("ASCII behind a byte-order mark") << bom + "ab cd\n" << Owner::learner << gbk("ａｂｃｄ");
    QTest::newRow("format characters are dropped")
        << std::string("天\u200B空\uFEFF大\u2060地\u202A海\u202E洋\u2066森\u2069林\u200D\u00AD") << Owner::learner
        << gbk("天空大地海洋森林");
    QTest::newRow("variation selectors are dropped")
        << std::string("天\uFE0F空\U000E0100") << Owner::learner << gbk("天空");

    // A few bad sequences in a UTF-8 list: each one a "？".
    const std::string list = "天空\n大地\n海洋\n森林\n";
    const std::string listGbk = gbk("天空大地海洋森林");
    for (const auto& [name, bad] : std::initializer_list<std::pair<const char*, std::string>> {
             { "a stray continuation byte", "\x80" },
             { "a byte that starts nothing", "\xFF" },
             { "an overlong slash", "\xC0\xAF" },
             { "an encoded surrogate", "\xED\xA0\x80" },
             { "beyond U+10FFFF", "\xF4\x90\x80\x80" },
             { "a character cut short by a line break", "\xE5\xA4" },
         })
        QTest::newRow(name) << list + bad + "\n" << Owner::learner << listGbk + question;
    QTest::newRow("a character cut short at the very end") << list + "\xE5\xA4" << Owner::learner << listGbk;
    QTest::newRow("a character cut short at the zero byte")
        << list + std::string("\xE5\xA4\0天", 6) << Owner::learner << listGbk;
    QTest::newRow("bad sequences at the start") << "\x80" + list << Owner::learner << question + listGbk;

    // Not UTF-8 with any likelihood: read as GBK bytes, as they stand.
    const std::string sky = "\xE5\xA4\xA9"; // 天 in UTF-8
    for (const auto& [name, bytes] : std::initializer_list<std::pair<const char*, std::string>> {
             { "one character and an overlong slash", sky + "\xC0\xAF" },
             { "one character and a surrogate", sky + "\xED\xA0\x80" },
             { "one character and a lone continuation byte", sky + "\x80" },
             { "byte-order mark, then GBK", bom + skyEarthGbk },
             { "eight characters, two bad sequences", list + "\xFF\n\xFF" },
         })
        QTest::newRow(name) << bytes << Owner::shipped << bytes;

    // UTF-16 behind its byte-order mark, either way round.
    for (const bool little : { true, false }) {
        const QByteArray order = little ? "UTF-16 LE" : "UTF-16 BE";
        QTest::newRow(order + ", one word a line")
            << utf16File(QStringLiteral("天空\r\n大地\r\n"), little) << Owner::learner << skyEarthGbk;
        QTest::newRow(order + ", a character beyond the plane and ASCII")
            << utf16File(QStringLiteral("天😀a"), little) << Owner::learner << gbk("天？ａ");
        QTest::newRow(order + ", lone surrogates")
            << utf16File(QString::fromUtf16(u"天\xD800空\xDC00"), little) << Owner::learner << gbk("天？空？");
        QTest::newRow(order + ", ends at a zero")
            << utf16File(QString::fromUtf16(u"天空\0大地", 5), little) << Owner::learner << gbk("天空");
        QTest::newRow(order + ", an odd byte and a high surrogate at the end")
            << utf16File(QString::fromUtf16(u"天空\xD83D"), little) + "\x01" << Owner::learner << gbk("天空");
    }
}

void WordFileReadingTest::text()
{
    QFETCH(std::string, bytes);
    QFETCH(Owner, owner);
    QFETCH(std::string, words);
    QCOMPARE(WordFile::text(bytes, owner), words);
}

void WordFileReadingTest::piecesDoNotMatter_data() { text_data(); }

// However the reads cut the file, a character, a line break or the
// byte-order mark across two pieces reads as in one.
void WordFileReadingTest::piecesDoNotMatter()
{
    QFETCH(std::string, bytes);
    QFETCH(Owner, owner);
    QFETCH(std::string, words);
    for (const std::size_t pieceBytes : { 1, 2, 3, 5 }) {
        MemoryBytes file(bytes, pieceBytes);
        QCOMPARE(WordFile::text(file, owner), words);
    }
}

void WordFileReadingTest::readsOnlyWhatTheStoreTakes_data()
{
    QTest::addColumn<std::string>("unit");
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<std::string>("item");
    QTest::newRow("shipped GBK") << gbk("天空") << Owner::shipped << gbk("天空");
    QTest::newRow("learner's GBK, one word a line") << gbk("天空") + "\r\n" << Owner::learner << gbk("天空");
    QTest::newRow("learner's UTF-8, one word a line") << std::string("天空\n") << Owner::learner << gbk("天空");
    // The byte-order mark comes again with every word: a format character, dropped.
    QTest::newRow("learner's UTF-16, one word a line")
        << utf16File(QStringLiteral("天空\n"), true) << Owner::learner << gbk("天空");
}

// A file far longer than the store: the store is its first items exactly,
// and the file is read little further than they reach.
void WordFileReadingTest::readsOnlyWhatTheStoreTakes()
{
    QFETCH(std::string, unit);
    QFETCH(Owner, owner);
    QFETCH(std::string, item);
    constexpr std::size_t storeBytes = 32768 * 4;
    constexpr std::size_t fileBytes = std::size_t(60) << 20;
    std::string expected;
    while (expected.size() < storeBytes)
        expected += item;
    CountingFile file(unit, fileBytes);
    QCOMPARE(WordFile::text(file, owner, storeBytes), expected);
    // Twice what it took, the look that tells the encoding and a piece more.
    QVERIFY2(file.handedOut() < 4 * storeBytes, qPrintable(QString::number(file.handedOut())));
}

QTEST_APPLESS_MAIN(WordFileReadingTest)
#include "WordFileReadingTest.moc"
