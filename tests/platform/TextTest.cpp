// SPDX-License-Identifier: GPL-3.0-or-later
// The GBK text rules every caption, count and answer goes through.
#include "platform/Text.h"
#include "tests/support/TestText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <climits>
#include <cmath>
#include <limits>

namespace {
// GBK fixtures are written as bytes: 中 D6D0, 文 CEC4, full-width space A1A1.
const std::string zhong = "\xD6\xD0";
const std::string wen = "\xCE\xC4";
const std::string fullSpace = "\xA1\xA1";

// The conversions as they were made through Qt's ICU codec, before the
// program had tables of its own: what the tables must agree with.
QString codecQString(std::string_view text)
{
    // Stateless makes the decoder take each input as complete, so no half character is carried
    // over to a later call.
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    QString string = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    // The codec drops a lead byte that ends the text.
    std::size_t at = 0;
    // lone is set anew at each step, so after the loop it tells only about the last one. For D6 D0
    // D6 the walk steps over the pair to offset 2, finds a lead byte with nothing after it, and
    // leaves lone true.
    bool lone = false;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        lone = isLeadByte(byte) && at + 1 == text.size();
        const auto trail = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        // A lead byte with a bad trail advances by one, so the trail is looked at again as a byte
        // of its own. In 81 30 D6 D0 the steps are 1, 1 and 2, and the last two bytes are still
        // read as one pair.
        at += isLeadByte(byte) && trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
    }
    if (lone)
        string += QChar(0xFFFD);
    return string;
}

// Encodes one character at a time, because only then does an empty result show which character was
// left out, and a "?" can be put exactly there.
Text codecText(const QString& string)
{
    // The codec leaves out some characters GBK lacks instead of writing "?".
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    Text text;
    for (const char32_t character : string.toStdU32String()) {
        // The one encoder serves the whole string; resetting it keeps what one character left
        // behind from reaching the next.
        encoder.resetState();
        const QByteArray one = encoder.encode(QString::fromUcs4(&character, 1));
        text += one.isEmpty() ? Text("?") : Text(one.constData(), static_cast<std::size_t>(one.size()));
    }
    return text;
}
} // namespace

// Checks the conversions between GBK bytes and QString, and the search, trim, case and number
// functions that work on GBK text. A function ending in _data fills a table, and the slot of the
// same name runs once for each row of it. The two slots named after the codec need no table: they
// walk whole code ranges and compare the program's conversions with codecQString and codecText,
// while the tables pin single results by hand.
class TextTest : public QObject {
    Q_OBJECT
private slots:
    void convertsToQString_data();
    void convertsToQString();
    void convertsToGbk_data();
    void convertsToGbk();
    void everyCodeDecodesAsTheCodec();
    void everyCharacterEncodesAsTheCodec();
    void invalidBytesSurviveInText();
    void textOfBytesEndsAtZero();
    void find_data();
    void find();
    void trim_data();
    void trim();
    void upperCase_data();
    void upperCase();
    void numberFromText_data();
    void numberFromText();
    void textFromInteger_data();
    void textFromInteger();
    void textFromDouble_data();
    void textFromDouble();
    void integerPart_data();
    void integerPart();
};

void TextTest::convertsToQString_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("chinese") << zhong + wen << QString::fromUtf8("中文");
    QTest::newRow("euro at 0x80") << std::string("\x80") << QString::fromUtf8("€");
    QTest::newRow("user-defined area to private use") << std::string("\xAA\xA1") << QString(QChar(0xE000));
    QTest::newRow("ascii") << std::string("ab 1") << QStringLiteral("ab 1");
    QTest::newRow("lone lead byte at the end") << std::string("a\xD6") << QStringLiteral("a") + QChar(0xFFFD);
    // 0x20 cannot be a trail byte, so only the lead is replaced and the space after it survives.
    QTest::newRow("lead byte with a bad trail")
        << std::string("\xD6\x20") << QString(QChar(0xFFFD)) + QLatin1Char(' ');
    // After the bad pair 81 30 the reading has to resume at 30, not after it, or D6 D0 would be
    // split wrongly.
    QTest::newRow("bad trail that is a lead itself")
        << std::string("\x81\x30\xD6\xD0") << QString(QChar(0xFFFD)) + QStringLiteral("0中");
    QTest::newRow("lead byte before 0x7F") << std::string("\xD6\x7F") << QString(QChar(0xFFFD)) + QChar(0x7F);
    QTest::newRow("0xFF alone") << std::string("\xFF") << QString(QChar(0xF8F5));
    QTest::newRow("character, then a lone lead") << zhong + "\xD6" << QString::fromUtf8("中") + QChar(0xFFFD);
    QTest::newRow("empty") << std::string() << QString();
}

void TextTest::convertsToQString()
{
    QFETCH(std::string, bytes);
    QFETCH(QString, expected);
    QCOMPARE(toQString(bytes), expected);
}

void TextTest::convertsToGbk_data()
{
    QTest::addColumn<QString>("string");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("chinese") << QString::fromUtf8("中文") << zhong + wen;
    QTest::newRow("euro") << QString::fromUtf8("€") << std::string("\x80");
    // The emoji takes two UTF-16 units in the QString but is one character, so it must give one
    // "?" and not two.
    QTest::newRow("emoji becomes one question mark") << QString::fromUtf8("a😀b") << std::string("a?b");
    QTest::newRow("ideographic space") << QString(QChar(0x3000)) << fullSpace;
    QTest::newRow("invisible characters count too") << QString::fromUtf8("a\u200Bb") << std::string("a?b");
    QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) << std::string("?");
    // A surrogate without its partner counts as one character that GBK lacks, wherever it stands
    // in the string.
    QTest::newRow("lone high surrogate at the end") << QStringLiteral("a") + QChar(0xD800) << std::string("a?");
    QTest::newRow("lone high surrogate inside")
        << QString(QChar(0xD800)) + QStringLiteral("a") << std::string("?a");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) << std::string("?");
    QTest::newRow("private use to the user-defined area") << QString(QChar(0xE000)) << std::string("\xAA\xA1");
}

void TextTest::convertsToGbk()
{
    QFETCH(QString, string);
    QFETCH(std::string, expected);
    QCOMPARE(toText(string), expected);
}

// Tries all 256 single bytes and all 65,536 pairs, so bad trails, ASCII followed by a lead byte
// and lone leads are compared too.
void TextTest::everyCodeDecodesAsTheCodec()
{
    for (int first = 0; first < 0x100; ++first) {
        const std::string one(1, static_cast<char>(first));
        QCOMPARE(toQString(one), codecQString(one));
        for (int second = 0; second < 0x100; ++second) {
            const std::string two = one + static_cast<char>(second);
            const QString shown = toQString(two);
            // A plain comparison keeps the loop cheap; the message is built only on a mismatch and
            // names both bytes in hexadecimal, such as "d6 7f".
            if (shown != codecQString(two))
                QFAIL(qPrintable(QStringLiteral("%1 %2")
                                     .arg(first, 2, 16, QLatin1Char('0'))
                                     .arg(second, 2, 16, QLatin1Char('0'))));
        }
    }
}

void TextTest::everyCharacterEncodesAsTheCodec()
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of a UTF-16 pair and not characters. Single ones are covered by
        // rows of convertsToGbk_data instead.
        if (QChar::isSurrogate(c))
            continue;
        // Above U+FFFF this gives a string of two units, so the joining of surrogate pairs is
        // tested along with the tables.
        const QString string = QString::fromUcs4(&c, 1);
        if (toText(string) != codecText(string))
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(unsigned(c), 4, 16, QLatin1Char('0'))));
    }
}

void TextTest::invalidBytesSurviveInText()
{
    // Half a character cut off by a slice shows as U+FFFD but the text keeps
    // its bytes: trimming, upper-casing and comparing work on the bytes.
    const std::string cut = "1" + wen + "\xD6";
    QCOMPARE(upperCaseForm(cut), cut);
    // The length is in bytes: 1 for the digit, 2 for the whole character and 1 for the cut-off
    // lead byte.
    QCOMPARE(textLength(cut), 4);
    // Trimming also takes off a lead byte left alone at the end, even where no space stands beside
    // it.
    QCOMPARE(trimText(cut), "1" + wen);
    QVERIFY(toQString(cut).contains(QChar(0xFFFD)));
}

void TextTest::textOfBytesEndsAtZero()
{
    // The explicit length 5 puts the zero byte and what follows it into the string; without it the
    // constructor itself would stop at the zero.
    QCOMPARE(textOfBytes(std::string("ab\0cd", 5)), std::string("ab"));
    QCOMPARE(textOfBytes(std::string("\0", 1)), std::string());
    QCOMPARE(textOfBytes(zhong), zhong);
}

// Positions count bytes from 1, and -1 means not found. A two-byte character before the space
// therefore puts the space at 3.
void TextTest::find_data()
{
    QTest::addColumn<std::string>("haystack");
    QTest::addColumn<std::string>("needle");
    QTest::addColumn<int>("position");
    QTest::newRow("first byte") << std::string(" a") << std::string(" ") << 1;
    QTest::newRow("after a character") << zhong + " " << std::string(" ") << 3;
    QTest::newRow("first of two") << std::string("a b c") << std::string(" ") << 2;
    QTest::newRow("absent") << zhong + wen << std::string(" ") << -1;
    QTest::newRow("full-width space is not a space") << fullSpace << std::string(" ") << -1;
    QTest::newRow("empty haystack") << std::string() << std::string(" ") << -1;
}

void TextTest::find()
{
    QFETCH(std::string, haystack);
    QFETCH(std::string, needle);
    QFETCH(int, position);
    QCOMPARE(findText(haystack, needle), position);
}

void TextTest::trim_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("trimmed");
    QTest::newRow("ascii spaces both ends") << "  " + zhong + " " << zhong;
    QTest::newRow("full-width spaces both ends") << fullSpace + zhong + fullSpace << zhong;
    QTest::newRow("inner spaces stay") << std::string(" a b ") << std::string("a b");
    QTest::newRow("tabs and line breaks stay") << std::string("\ta\r\n") << std::string("\ta\r\n");
    QTest::newRow("lone lead byte at the end") << zhong + "\xD6" << zhong;
    // Both go: once the lone lead byte is dropped, the space before it has become the end of the
    // text and is trimmed as well.
    QTest::newRow("lone lead byte after a space") << zhong + " \xD6" << zhong;
    QTest::newRow("only spaces") << " " + fullSpace + " " << std::string();
    QTest::newRow("empty") << std::string() << std::string();
    // A1 A1 A1 A1 A1: two full-width spaces and a lone lead byte.
    QTest::newRow("odd run of A1 bytes") << std::string("\xA1\xA1\xA1\xA1\xA1") << std::string();
    // 丁 is B6A1 and 啊 is B0A1: trail byte A1 followed by a lead-looking A1.
    QTest::newRow("trail byte that looks like a full-width space")
        << std::string("\xB6\xA1\xA1") << std::string("\xB6\xA1");
    // 0x40 belongs to the character before the space, so trimming stops there and keeps the pair
    // whole.
    QTest::newRow("space after a character with a low trail")
        << std::string("\x81\x40 ") << std::string("\x81\x40");
    // D6 does not pair with the space, so the space is trimmed first and the lead byte, now alone
    // at the end, follows it.
    QTest::newRow("a space is never a trail byte") << zhong + "\xD6 " << zhong;
    // Looking at the last bytes alone could mistake D0 for a lone lead byte; pairing from the
    // start shows that it is a trail.
    QTest::newRow("trail byte that looks like a lead byte")
        << std::string("\xD6\xD0\xD6\xD0") << std::string("\xD6\xD0\xD6\xD0");
}

void TextTest::trim()
{
    QFETCH(std::string, text);
    QFETCH(std::string, trimmed);
    QCOMPARE(trimText(text), trimmed);
}

void TextTest::upperCase_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("upper");
    QTest::newRow("ascii with a character") << "ab" + zhong + "c"
                                            << "AB" + zhong + "C";
    QTest::newRow("pinyin") << std::string("zhong") << std::string("ZHONG");
    // 0x61 is the code of "a", but here it is the second byte of a character. Changing it would
    // turn the character into another one, while the x after it is a letter and does change.
    QTest::newRow("trail byte in a-z stays") << std::string("\x81\x61x") << std::string("\x81\x61X");
    QTest::newRow("digits and signs unchanged") << std::string("1-z!") << std::string("1-Z!");
    QTest::newRow("empty") << std::string() << std::string();
}

void TextTest::upperCase()
{
    QFETCH(std::string, text);
    QFETCH(std::string, upper);
    QCOMPARE(upperCaseForm(text), upper);
}

void TextTest::numberFromText_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("empty") << std::string() << 0.0;
    QTest::newRow("leading blanks and junk") << std::string("  12abc") << 12.0;
    QTest::newRow("plain") << std::string("3") << 3.0;
    QTest::newRow("negative") << std::string("-7") << -7.0;
    QTest::newRow("plus sign") << std::string("+7") << 7.0;
    // Reading stops at the first character that cannot continue the number, so a percentage with
    // its sign can be read back.
    QTest::newRow("fraction") << std::string("66.67 %") << 66.67;
    QTest::newRow("point first") << std::string(".5") << 0.5;
    QTest::newRow("exponent") << std::string("1.5e3x") << 1500.0;
    // An "e" with no digits after it is not an exponent, so the 2 before it still counts.
    QTest::newRow("exponent without digits") << std::string("2e") << 2.0;
    QTest::newRow("no number") << std::string("abc") << 0.0;
    QTest::newRow("sign only") << std::string("-") << 0.0;
    QTest::newRow("chinese") << zhong << 0.0;
    // Full-width digits: １２ is A3B1 A3B2, － is A3AD.
    QTest::newRow("full-width digits") << std::string("\xA3\xB1\xA3\xB2") << 12.0;
    QTest::newRow("full-width minus") << std::string("\xA3\xAD\xA3\xB5") << -5.0;
    QTest::newRow("ideographic space skipped") << fullSpace + "4" << 4.0;
    // The digit 2 is written as \x32 because a hexadecimal escape takes in all hexadecimal digits
    // that follow it, so a plain 2 would join the E5. The text reads as 1e2.
    QTest::newRow("full-width exponent letter") << std::string("1\xA3\xE5\x32") << 100.0;
    QTest::newRow("tab and newline skipped") << std::string("\t\n9") << 9.0;
    // Overflow gives infinity and underflow gives zero; neither is treated as text without a
    // number.
    QTest::newRow("huge exponent") << std::string("1e999") << std::numeric_limits<double>::infinity();
    QTest::newRow("tiny exponent") << std::string("1e-999") << 0.0;
    QTest::newRow("tiny by its zeros") << "0." + std::string(400, '0') + "1" << 0.0;
    // The digits alone mean 1e-401, which is too small for a double, yet times 1e300 the value is
    // 1e-101. The exponent has to be applied before the result is rounded to a double, or the row
    // would give 0.
    QTest::newRow("tiny by its zeros, large exponent") << "0." + std::string(400, '0') + "1e+300" << 1e-101;
}

void TextTest::numberFromText()
{
    QFETCH(std::string, text);
    QFETCH(double, number);
    // The leading :: is needed because the test slot has the same name and would hide the function
    // under test.
    QCOMPARE(::numberFromText(text), number);
}

void TextTest::textFromInteger_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<std::string>("text");
    QTest::newRow("zero") << 0 << std::string("0");
    QTest::newRow("positive") << 25 << std::string("25");
    QTest::newRow("negative") << -3 << std::string("-3");
    QTest::newRow("largest") << INT_MAX << std::string("2147483647");
}

void TextTest::textFromInteger()
{
    QFETCH(int, number);
    QFETCH(std::string, text);
    QCOMPARE(textFromNumber(number), text);
}

void TextTest::textFromDouble_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<std::string>("text");
    QTest::newRow("whole") << 3.0 << std::string("3");
    // The sign of a negative zero must not reach the text.
    QTest::newRow("negative zero") << -0.0 << std::string("0");
    QTest::newRow("fraction") << 66.67 << std::string("66.67");
    // The sum is 0.30000000000000004 as a double; rounding to 13 significant digits removes the
    // error and the zeros left at the end.
    QTest::newRow("13 significant digits") << 0.1 + 0.2 << std::string("0.3");
    QTest::newRow("rounded at 13 digits") << 2.0 / 3.0 << std::string("0.6666666666667");
    QTest::newRow("below 1e13 in full") << 9999999999999.0 << std::string("9999999999999");
    // 1e13 has 14 digits before the point, one more than the 13 kept, and so changes to exponent
    // form.
    QTest::newRow("1e13 in exponent form") << 1e13 << std::string("1e+13");
    QTest::newRow("1e-4 in full") << 1e-4 << std::string("0.0001");
    QTest::newRow("below 1e-4 in exponent form") << 1e-5 << std::string("1e-05");
    QTest::newRow("negative") << -2.5 << std::string("-2.5");
}

void TextTest::textFromDouble()
{
    QFETCH(double, number);
    QFETCH(std::string, text);
    QCOMPARE(textFromNumber(number), text);
}

void TextTest::integerPart_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("integer");
    QTest::newRow("truncated, not rounded") << 66.67 << 66;
    // This value is the double next below 29, a typical result of inexact arithmetic. It counts as
    // 29, while the next row, short of 29 by 1e-10, stays at 28.
    QTest::newRow("almost whole moves up") << 28.999999999999996 << 29;
    QTest::newRow("just below the threshold") << 28.9999999999 << 28;
    QTest::newRow("whole") << 25.0 << 25;
    // 3 / (7 / 60) is 180 / 7, about 25.71, and the fraction is dropped.
    QTest::newRow("speed 3 in 7 s") << 3.0 / (7.0 / 60.0) << 25;
    // Rounding goes toward minus infinity and not toward zero, so -0.5 gives -1.
    QTest::newRow("negative rounds down") << -0.5 << -1;
    QTest::newRow("negative almost whole moves away from zero") << -1.9999999999999 << -2;
    // Converting NaN, an infinity or a value beyond the range of int is undefined in C++, so these
    // rows pin a chosen result for each.
    QTest::newRow("not a number") << std::nan("") << 0;
    QTest::newRow("plus infinity clamps") << std::numeric_limits<double>::infinity() << INT_MAX;
    QTest::newRow("minus infinity clamps") << -std::numeric_limits<double>::infinity() << INT_MIN;
    QTest::newRow("beyond 32 bits clamps") << 1e12 << INT_MAX;
    QTest::newRow("below 32 bits clamps") << -1e12 << INT_MIN;
}

void TextTest::integerPart()
{
    QFETCH(double, value);
    QFETCH(int, integer);
    QCOMPARE(::integerPart(value), integer);
}

QTEST_APPLESS_MAIN(TextTest)
#include "TextTest.moc"
