// SPDX-License-Identifier: GPL-3.0-or-later
// The pinyin lookup behind the hint: which texts have a reading, which
// reading a number gives, and what the whole GB2312 table holds.
#include "aids/Pinyin.h"
#include "aids/PinyinTable.h"
#include "platform/Text.h"
#include "tests/support/TestText.h"

#include <QSet>
#include <QStringList>
#include <QTest>

#include <climits>

namespace {

// Lead bytes B0 to F7 and trail bytes A1 to FE span 72 rows of 94 codes, 6,768 in all. The sweeps
// below walk exactly this area, lead byte first, which is code order.
constexpr int firstLead = 0xB0;
constexpr int lastLead = 0xF7;
// Row D7 closes level 1, and its last five codes are empty; level 2 starts at D8A1.
constexpr int lastLevelOneLead = 0xD7;
constexpr int firstTrail = 0xA1;
constexpr int lastTrail = 0xFE;
constexpr int codedCharacters = 6763; // 6,768 codes less D7FA..D7FE
// Reached by chuang, shuang and zhuang.
constexpr int maxLetters = 6;

// The radicals and components without a reading, and 呒.
constexpr auto withoutReading = "丶 匚 刂 冂 亻 勹 亠 冫 冖 讠 卩 阝 廴 凵 艹 廾 扌 呒 彡 犭 夂 饣 忄 丬 氵 宀 辶 "
                                "彐 屮 纟 攵 灬 礻 肀 钅 疒 衤 虍";

// Every character with three readings, in code order.
constexpr auto listedThreeReadings
    = "堡 bao bu pu; 参 can cen shen; 侧 ce ze zhai; 单 dan chan shan; 龟 gui jun qiu; "
      "呵 he a ke; 和 he hu huo; 貉 hao he mo; 嘿 hei hai mo; 咯 ge ka luo; "
      "落 luo la lao; 哪 na ne nei; 呢 ne na ni; 尿 niao ni sui; 魄 po bo tuo; "
      "朴 pu piao po; 说 shuo shui yue; 行 xing hang heng; 咋 za ze zha; 着 zhe zhao zhuo; "
      "伽 jia qia qie; 陂 pi bei po; 埤 bei bi pi; 挲 sa sha suo; 镡 chan tan xin; "
      "繇 yao you zhou";

// Level-1 characters whose first reading is not the one GB2312 files them
// under: the everyday reading of 调, 还 and 了 and of the characters with
// three readings, and readings the standard filed in an older or a bound
// form (剥 bo, not bao; 帧 zhen, not zheng; 裳 chang, not shang of 衣裳).
constexpr auto filedUnderAnotherReading
    = "剥 辟 调 脯 蛤 貉 还 槛 桔 藉 咯 了 什 伺 厦 削 畜 吁 钥 曾 轧 咋 帧 爪 着 裳";

// The order does not matter, although z is also the start of zh: isSpeltRight() goes on to the
// next initial when the rest is no final. For zha, z leaves ha, which fails, while zh leaves a,
// which fits.
const QStringList initials = QString("zh ch sh b p m f d t n l g k h j q x r z c s y w").split(' ');
// Spelt without ü, as the table does it: 略 is l and ue, 女 is n and u.
const QStringList finals = QString("ang eng an ai ao ou er en ei a o e uang iang iong ing ong "
                                   "uai uan iao ian ui iu ie ue in un ia ua uo i u")
                               .split(' ');
// Syllables that stand without an initial. They are fewer than the finals: ong or iu alone is not
// a syllable.
const QStringList bareFinals = QString("a ai an ang ao e ei en er o ou").split(' ');

// The casts are required, since braces do not allow an int variable to narrow to char. The result
// is two raw GBK bytes, whether or not a character is coded there.
std::string code(int lead, int trail) { return { static_cast<char>(lead), static_cast<char>(trail) }; }

// Testing the trail from FA upwards is enough, because the sweeps end at FE.
bool isUncoded(int lead, int trail) { return lead == 0xD7 && trail >= 0xFA; }

// All readings of a character, in order.
QStringList readingsOf(const std::string& character)
{
    // Stops at the first empty answer, so 长 gives chang and zhang and ends at number 3. A reading
    // behind a gap would stay unseen here; readingsOfACharacterAreDistinctAndWithoutGaps() looks
    // for those.
    QStringList readings;
    for (int number = 1; number <= PinyinTable::maxReadings; ++number) {
        const Text reading = pinyinOf(character, number);
        if (reading.empty())
            break;
        readings << QString::fromStdString(reading);
    }
    return readings;
}

// Accepts a bare final, or an initial followed by a final: zhang passes as zh and ang. The two
// halves are judged apart, not whether they occur together.
bool isSpeltRight(const QString& syllable)
{
    if (syllable.isEmpty() || syllable.size() > maxLetters)
        return false;
    if (bareFinals.contains(syllable))
        return true;
    for (const QString& initial : initials)
        if (syllable.startsWith(initial) && finals.contains(syllable.mid(initial.size())))
            return true;
    return false;
}

QString shown(const std::string& character) { return toQString(character); }

} // namespace

// Three kinds of test work on the stateless pinyinOf(). Rows of fixed examples pin single answers
// and the edges of the input; sweeps over the whole code area hold the table to general rules; and
// the lists at the top name the exceptions to these rules. A sweep collects each offender before
// it fails, so one run shows them all. A changed reading in the table may therefore need a change
// in a list as well as in a row.
class PinyinTest : public QObject {
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void onlyTheChineseAreaHasReadings_data();
    void onlyTheChineseAreaHasReadings();
    void everyCodedCharacterButTheComponentsHasAReading();
    void readingsAreSpeltByTheRules();
    void readingsOfACharacterAreDistinctAndWithoutGaps();
    void threeReadings_data();
    void threeReadings();
    void onlyTheListedCharactersHaveThreeReadings();
    void tellingRows_data();
    void tellingRows();
    void polyphonesLieBetweenTheFirstAndTheLast();
    void levelOneFollowsTheStandardsReadingOrder();
};

void PinyinTest::lookup_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("readingNumber");
    QTest::addColumn<std::string>("expected");

    QTest::newRow("啊, the first code") << gbk("啊") << 1 << std::string("a");
    QTest::newRow("齄, the last code") << gbk("齄") << 1 << std::string("zha");
    QTest::newRow("中") << gbk("中") << 1 << std::string("zhong");
    QTest::newRow("长 first") << gbk("长") << 1 << std::string("chang");
    QTest::newRow("长 second") << gbk("长") << 2 << std::string("zhang");
    QTest::newRow("长 has no third") << gbk("长") << 3 << std::string();
    QTest::newRow("行 third") << gbk("行") << 3 << std::string("heng");
    QTest::newRow("行 has no fourth") << gbk("行") << 4 << std::string();
    QTest::newRow("中 has no second") << gbk("中") << 2 << std::string();
    // Numbers below 1 count as 1, while numbers above the last reading give nothing. INT_MIN and
    // INT_MAX show that this holds at the ends of the type, where careless index arithmetic would
    // overflow.
    QTest::newRow("reading number 0 is the first") << gbk("长") << 0 << std::string("chang");
    QTest::newRow("reading number -1 is the first") << gbk("长") << -1 << std::string("chang");
    QTest::newRow("the lowest reading number is the first") << gbk("长") << INT_MIN << std::string("chang");
    QTest::newRow("the highest reading number is none") << gbk("行") << INT_MAX << std::string();
    // A syllable the character takes only unstressed inside a word, or only
    // in a place name, is not its first reading.
    QTest::newRow("卜 bu, not the bo of 萝卜") << gbk("卜") << 1 << std::string("bu");
    QTest::newRow("匙 chi, not the shi of 钥匙") << gbk("匙") << 1 << std::string("chi");
    QTest::newRow("裳 chang, not the shang of 衣裳") << gbk("裳") << 1 << std::string("chang");
    QTest::newRow("埔 pu, not the bu of 大埔") << gbk("埔") << 1 << std::string("pu");
    QTest::newRow("埔 has no second") << gbk("埔") << 2 << std::string();
    QTest::newRow("女 without ü") << gbk("女") << 1 << std::string("nu");
    QTest::newRow("绿 without ü") << gbk("绿") << 1 << std::string("lu");
    QTest::newRow("略 without ü") << gbk("略") << 1 << std::string("lue");
    QTest::newRow("虐 without ü") << gbk("虐") << 1 << std::string("nue");
    QTest::newRow("丶 has none") << gbk("丶") << 1 << std::string();
    QTest::newRow("氵 has none") << gbk("氵") << 1 << std::string();
    QTest::newRow("ASCII letter") << std::string("A") << 1 << std::string();
    QTest::newRow("ASCII digit") << std::string("1") << 1 << std::string();
    QTest::newRow("two ASCII letters") << std::string("ab") << 1 << std::string();
    // Also two bytes long, like a Chinese character, but with a lead byte below B0, so length
    // alone must not decide.
    QTest::newRow("full-width letter") << gbk("Ａ") << 1 << std::string();
    QTest::newRow("symbol") << gbk("★") << 1 << std::string();
    QTest::newRow("empty text") << std::string() << 1 << std::string();
    QTest::newRow("only the first character counts") << gbk("中国") << 1 << std::string("zhong");
    // The byte 80 starts no valid GBK character; decoding the whole text instead of its first two
    // bytes could stumble over it.
    QTest::newRow("whatever follows the first character") << gbk("中") + "\x80z" << 1 << std::string("zhong");
    // A character cut in half: the lookup must see that there is no second byte to read.
    QTest::newRow("a lone lead byte") << std::string("\xD6") << 1 << std::string();
    // The literal is split because a is a hexadecimal digit: written in one piece, the escape
    // would swallow it.
    QTest::newRow("a lead byte before ASCII") << std::string("\xD6"
                                                             "a")
                                              << 1 << std::string();
}

void PinyinTest::lookup()
{
    QFETCH(std::string, text);
    QFETCH(int, readingNumber);
    QFETCH(std::string, expected);
    QCOMPARE(pinyinOf(text, readingNumber), expected);
}

// The edges of the area: a byte just outside the lead or trail range has no
// reading, the codes just inside have one.
void PinyinTest::onlyTheChineseAreaHasReadings_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("hasReading");

    QTest::newRow("B0A1") << code(0xB0, 0xA1) << true;
    QTest::newRow("F7FE") << code(0xF7, 0xFE) << true;
    QTest::newRow("B0FE") << code(0xB0, 0xFE) << true;
    QTest::newRow("F7A1") << code(0xF7, 0xA1) << true;
    QTest::newRow("lead below: AFFE, a symbol row") << code(0xAF, 0xFE) << false;
    QTest::newRow("lead above: F8A1, a user-defined row") << code(0xF8, 0xA1) << false;
    // B0A0 is a valid GBK character, yet its trail byte is one below the area, so a check of the
    // lead byte alone would let it through.
    QTest::newRow("trail below: B0A0, a GBK extension") << code(0xB0, 0xA0) << false;
    QTest::newRow("trail below: F740") << code(0xF7, 0x40) << false;
    QTest::newRow("trail above: B0FF") << code(0xB0, 0xFF) << false;
    QTest::newRow("a GBK extension code, 8182") << code(0x81, 0x82) << false;
    QTest::newRow("D7F9, the last of level 1") << code(0xD7, 0xF9) << true;
    // Inside the byte ranges but without a character: the table must hold these codes as empty.
    QTest::newRow("D7FA, no character") << code(0xD7, 0xFA) << false;
    QTest::newRow("D7FE, no character") << code(0xD7, 0xFE) << false;
    QTest::newRow("D8A1, the first of level 2") << code(0xD8, 0xA1) << true;
}

void PinyinTest::onlyTheChineseAreaHasReadings()
{
    QFETCH(std::string, text);
    QFETCH(bool, hasReading);
    QCOMPARE(!pinyinOf(text, 1).empty(), hasReading);
}

void PinyinTest::everyCodedCharacterButTheComponentsHasAReading()
{
    QSet<QString> unread;
    for (const QString& character : QString::fromUtf8(withoutReading).split(' '))
        unread << character;
    // Makes sure that the list was split as meant, without doubles or lost entries, before the
    // sweep relies on it. A character added to the list changes this number and the one in the
    // last line.
    QCOMPARE(unread.size(), 38);

    int withReading = 0;
    QStringList wrong;
    for (int lead = firstLead; lead <= lastLead; ++lead) {
        for (int trail = firstTrail; trail <= lastTrail; ++trail) {
            const std::string character = code(lead, trail);
            // A reading is due if the code holds a character and the list does not excuse it.
            const bool expected = !isUncoded(lead, trail) && !unread.contains(shown(character));
            const bool has = !pinyinOf(character, 1).empty();
            withReading += has;
            // Catches both directions: a character that lacks its reading, and a listed component
            // or an empty code that has one.
            if (has != expected)
                wrong << QString::asprintf("%02X%02X ", lead, trail) + shown(character);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    // 6,763 less 38 leaves 6,725 characters with a reading.
    QCOMPARE(withReading, codedCharacters - 38);
}

void PinyinTest::readingsAreSpeltByTheRules()
{
    QStringList wrong;
    for (int lead = firstLead; lead <= lastLead; ++lead)
        for (int trail = firstTrail; trail <= lastTrail; ++trail)
            for (const QString& reading : readingsOf(code(lead, trail)))
                if (!isSpeltRight(reading))
                    wrong << shown(code(lead, trail)) + ' ' + reading;
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

void PinyinTest::readingsOfACharacterAreDistinctAndWithoutGaps()
{
    QStringList wrong;
    for (int lead = firstLead; lead <= lastLead; ++lead) {
        for (int trail = firstTrail; trail <= lastTrail; ++trail) {
            const std::string character = code(lead, trail);
            QStringList readings = readingsOf(character);
            // Counted before removeDuplicates(), which shortens the list; the search for gaps must
            // start behind the readings that were really found.
            const int count = readings.size();
            if (readings.removeDuplicates() != 0)
                wrong << shown(character) + " repeats a reading";
            // For 长, with two readings, this starts at number 3. It ends one past the table's
            // maximum, where there must be nothing either.
            for (int number = count + 1; number <= PinyinTable::maxReadings + 1; ++number)
                if (!pinyinOf(character, number).empty())
                    wrong << shown(character) + QString(" has reading %1 after a gap").arg(number);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

void PinyinTest::threeReadings_data()
{
    QTest::addColumn<std::string>("character");
    QTest::addColumn<QStringList>("readings");
    for (const QString& entry : QString::fromUtf8(listedThreeReadings).split("; ")) {
        QStringList words = entry.split(' ');
        // Taking the character off leaves only its readings: "堡 bao bu pu" becomes 堡 and the list
        // bao, bu, pu.
        const QString character = words.takeFirst();
        QTest::newRow(qPrintable(character)) << toText(character) << words;
    }
}

void PinyinTest::threeReadings()
{
    QFETCH(std::string, character);
    QFETCH(QStringList, readings);
    // Compares whole lists, so the order of the readings counts as well as their number.
    QCOMPARE(readingsOf(character), readings);
}

void PinyinTest::onlyTheListedCharactersHaveThreeReadings()
{
    QStringList listed;
    // Keeps the part before the first space, which is the character.
    for (const QString& entry : QString::fromUtf8(listedThreeReadings).split("; "))
        listed << entry.section(' ', 0, 0);

    QStringList found;
    for (int lead = firstLead; lead <= lastLead; ++lead)
        for (int trail = firstTrail; trail <= lastTrail; ++trail)
            if (readingsOf(code(lead, trail)).size() == 3)
                found << shown(code(lead, trail));
    // The sweep finds characters in code order and the lists are compared in order, so a new entry
    // must go into its proper place in listedThreeReadings, not at the end.
    QCOMPARE(found, listed);
}

void PinyinTest::tellingRows_data()
{
    QTest::addColumn<std::string>("character");
    QTest::addColumn<QStringList>("readings");
    // The row is named in UTF-8 but looked up in GBK. Splitting "a" gives a list of one, so such a
    // row also states that there is no second reading.
    const auto row = [](const char* character, const char* readings) {
        QTest::newRow(character) << gbk(character) << QString(readings).split(' ');
    };
    // The first four rows are the ends of the two levels: 啊 B0A1, 座 D7F9, 亍 D8A1 and 齄 F7FE. A
    // table shifted by one entry would show up here.
    row("啊", "a");
    row("座", "zuo");
    row("亍", "chu");
    row("齄", "zha");
    row("中", "zhong");
    row("一", "yi");
    row("我", "wo");
    row("英", "ying");
    row("二", "er");
    row("长", "chang zhang");
    row("重", "zhong chong");
    row("乐", "le yue");
    row("了", "le liao");
    row("的", "de di");
    row("都", "dou du");
    row("还", "hai huan");
    row("会", "hui kuai");
    row("调", "tiao diao");
    row("凹", "ao wa");
    row("瞿", "qu ju");
}

void PinyinTest::tellingRows()
{
    QFETCH(std::string, character);
    QFETCH(QStringList, readings);
    QCOMPARE(readingsOf(character), readings);
}

// 凹 is the first character with more than one reading and 瞿 the last.
void PinyinTest::polyphonesLieBetweenTheFirstAndTheLast()
{
    QString first;
    QString last;
    for (int lead = firstLead; lead <= lastLead; ++lead) {
        for (int trail = firstTrail; trail <= lastTrail; ++trail) {
            if (readingsOf(code(lead, trail)).size() < 2)
                continue;
            // The first hit is kept and the last one is overwritten by each later hit, so one walk
            // yields both ends.
            if (first.isEmpty())
                first = shown(code(lead, trail));
            last = shown(code(lead, trail));
        }
    }
    QCOMPARE(first, QString::fromUtf8("凹"));
    QCOMPARE(last, QString::fromUtf8("瞿"));
}

// GB2312 orders level 1 by reading: walked in code order, the first readings
// are in alphabetical order, but for the characters whose first reading is
// not the one the standard files them under.
void PinyinTest::levelOneFollowsTheStandardsReadingOrder()
{
    QSet<QString> filedElsewhere;
    for (const QString& character : QString::fromUtf8(filedUnderAnotherReading).split(' '))
        filedElsewhere << character;
    QString before;
    QString reading;
    QStringList outOfOrder;
    for (int lead = firstLead; lead <= lastLevelOneLead; ++lead) {
        for (int trail = firstTrail; trail <= lastTrail; ++trail) {
            const std::string character = code(lead, trail);
            // Empty codes must be skipped too: their empty reading sorts before all others and
            // would be reported as out of order.
            if (isUncoded(lead, trail) || filedElsewhere.contains(shown(character)))
                continue;
            const QString first = QString::fromStdString(pinyinOf(character, 1));
            // Only a step back counts, as characters of the same reading stand next to each other.
            // If 剥 were not skipped, its bo would pass after bao, and the next character read bao
            // would be reported.
            if (first < reading)
                outOfOrder << before + ' ' + reading + " before " + shown(character) + ' ' + first;
            // Remembered for the message, because the character at fault may be the one before the
            // step back, as in the case of 剥.
            before = shown(character);
            reading = first;
        }
    }
    QVERIFY2(outOfOrder.isEmpty(), qPrintable(outOfOrder.join(", ")));
}

// The lookup needs no event loop, so no application object is made.
QTEST_APPLESS_MAIN(PinyinTest)
#include "PinyinTest.moc"
