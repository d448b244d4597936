// SPDX-License-Identifier: GPL-3.0-or-later
// What a word file's bytes give the word store: GBK as it stands, UTF-8 from
// a learner's editor converted, and nothing in between mistaken for either.
#include "drill/WordFile.h"
#include "tests/support/TestText.h"

#include <QTest>

class WordFileReadingTest : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
};

void WordFileReadingTest::text_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<std::string>("words");
    const std::string skyEarthGbk = "\xCC\xEC\xBF\xD5\xB4\xF3\xB5\xD8"; // 天空大地
    const std::string skyEarthUtf8 = "天空大地";
    const std::string bom = "\xEF\xBB\xBF";

    // GBK and ASCII stay byte for byte, line breaks and all.
    QTest::newRow("GBK, back to back") << skyEarthGbk << skyEarthGbk;
    QTest::newRow("GBK, one word a line") << std::string("\xCC\xEC\xBF\xD5\r\n\xB4\xF3\xB5\xD8\r\n")
                                          << std::string("\xCC\xEC\xBF\xD5\r\n\xB4\xF3\xB5\xD8\r\n");
    QTest::newRow("plain ASCII") << std::string("ab cd\r\n") << std::string("ab cd\r\n");
    QTest::newRow("GBK ends at a zero byte") << skyEarthGbk + std::string("\0\xD6\xD0", 3) << skyEarthGbk;

    // UTF-8 becomes GBK without its line breaks and spaces.
    QTest::newRow("UTF-8, back to back") << skyEarthUtf8 << skyEarthGbk;
    QTest::newRow("UTF-8, one word a line") << std::string("天空\n大地\n") << skyEarthGbk;
    QTest::newRow("UTF-8, CR LF, tabs, spaces, ideographic spaces")
        << std::string("  天空\r\n\t大\u3000地 \r\n\r\n") << skyEarthGbk;
    QTest::newRow("UTF-8 with a byte-order mark") << bom + "天空\n大地" << skyEarthGbk;
    QTest::newRow("ASCII behind a byte-order mark") << bom + "ab cd\n" << std::string("abcd");
    QTest::newRow("a byte-order mark alone") << bom << std::string();
    QTest::newRow("characters GBK lacks become ?")
        << std::string("天😀空\u20AC") << std::string("\xCC\xEC?\xBF\xD5\x80");
    QTest::newRow("UTF-8 ends at a zero byte") << std::string("天空\0大地", 13) << std::string("\xCC\xEC\xBF\xD5");

    // Not well-formed UTF-8: read as GBK bytes, as they stand.
    const std::string sky = "\xE5\xA4\xA9"; // 天 in UTF-8
    for (const auto& [name, bytes] : std::initializer_list<std::pair<const char*, std::string>> {
             { "overlong slash", sky + "\xC0\xAF" },
             { "overlong three bytes", sky + "\xE0\x80\xAF" },
             { "surrogate", sky + "\xED\xA0\x80" },
             { "beyond U+10FFFF", sky + "\xF4\x90\x80\x80" },
             { "cut short at the end", sky + "\xE5\xA4" },
             { "lone continuation byte", sky + "\x80" },
             { "byte-order mark, then GBK", bom + skyEarthGbk },
         })
        QTest::newRow(name) << bytes << bytes;
}

void WordFileReadingTest::text()
{
    QFETCH(std::string, bytes);
    QFETCH(std::string, words);
    QCOMPARE(WordFile::text(bytes), words);
}

QTEST_APPLESS_MAIN(WordFileReadingTest)
#include "WordFileReadingTest.moc"
