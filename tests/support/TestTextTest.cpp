// SPDX-License-Identifier: GPL-3.0-or-later
// How a failing comparison prints a Text: its GBK reading and its bytes.
#include "tests/support/TestText.h"

// Each row pairs raw bytes with the exact string expected from QTest::toString in TestText.h. Qt
// Test runs printed_data() first, then printed() once per row, which calls toString directly, so
// no comparison has to fail.
class TestTextTest : public QObject {
    Q_OBJECT
private slots:
    void printed_data();
    void printed();
};

void TestTextTest::printed_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("printed");
    QTest::newRow("empty") << std::string() << QStringLiteral(R"("" [])");
    QTest::newRow("ASCII") << std::string("66 %") << QStringLiteral(R"("66 %" [36 36 20 25])");
    QTest::newRow("GBK read as Chinese")
        << gbk("限时 5 分钟") << QStringLiteral(R"("限时 5 分钟" [CF DE CA B1 20 35 20 B7 D6 D6 D3])");
    QTest::newRow("full-width space") << gbk("　中") << QStringLiteral(R"("　中" [A1 A1 D6 D0])");
    QTest::newRow("half a character") << std::string("\xD6") << QStringLiteral(R"("�" [D6])");
    QTest::newRow("line ends, tab, quote")
        << std::string("a\r\n\t\"\\") << QStringLiteral(R"("a\r\n\t\"\\" [61 0D 0A 09 22 5C])");
    // The explicit length 3 keeps the zero byte and the b; without it the string would end after
    // the a.
    QTest::newRow("zero byte") << std::string("a\0b", 3) << QStringLiteral(R"("a\x00b" [61 00 62])");
    // 50 bytes pass the limit of 48, so the hex stops there and the total follows, while the
    // reading keeps all 50 characters.
    QTest::newRow("long text: its first bytes")
        << std::string(50, 'x')
        << QStringLiteral("\"%1\" [%2 … 50 bytes]")
               .arg(QString(50, u'x'), QStringList(48, QStringLiteral("78")).join(u' '));
}

void TestTextTest::printed()
{
    QFETCH(std::string, text);
    QFETCH(QString, printed);
    char* shown = QTest::toString(text);
    const QString got = QString::fromUtf8(shown);
    // toString hands over a qstrdup copy, which the caller frees with delete[].
    delete[] shown;
    QCOMPARE(got, printed);
}

QTEST_APPLESS_MAIN(TestTextTest)
#include "TestTextTest.moc"
