// SPDX-License-Identifier: GPL-3.0-or-later
// Word sets and the drawn item, on word files the tests write.
#include "drill/WordSets.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"
#include "window/WordSetTable.h"

#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

// Drives the trainer through its fixture: a test writes word files, starts the trainer, picks a
// set by call or by radio button, and reads the result from the window's labels and edit fields.
// The files must be written before the step that reads them, since starting and choosing a set
// both load one. Randomness is held in hand through the fixture's tick, which the drawing helper
// moves on before each draw. Tests of the learner's own files add a second folder and check the
// log for the file that was used. Expected texts are in GBK, two bytes a Chinese character, so
// item lengths are counted in bytes.
class WordSetsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs these slots in order of declaration. A slot named with _data fills the table
    // for the slot of the same name, which then runs once for each row.
    void itemsOfAFile_data();
    void itemsOfAFile();
    void onlyTheFirst32768ItemsCanCome();
    void missingFileBlanksTheItem();
    void fileIsReadAgainEveryTime();
    void modesSetLengthAndHint_data();
    void modesSetLengthAndHint();
    void anotherItemKeepsHalfAnswer();
    void startsWithASingleCharacter();
    void ownWordFilesComeFirst_data();
    void ownWordFilesComeFirst();
    void ownWordFileForms_data();
    void ownWordFileForms();
    void unreadableOwnFileFallsBack_data();
    void unreadableOwnFileFallsBack();
    void storeKeepsWhatTheDrawReaches_data();
    void storeKeepsWhatTheDrawReaches();
};

namespace {
// An environment variable set for one test, or unset when value is null.
class ScopedVariable {
public:
    // Both the old value and whether there was one are read before the body changes anything. Null
    // and empty differ here: QByteArray() unsets the variable, QByteArray("") sets it to an empty
    // text.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_previous(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // An empty previous value cannot tell "set to nothing" from "not set", so the flag decides
        // which of the two is restored.
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    QByteArray m_previous;
    bool m_wasSet;
};

// Every item drawn over many re-seedings, with how often it came.
std::map<std::string, int> drawMany(TrainerFixture& f, int draws)
{
    std::map<std::string, int> seen;
    for (int i = 0; i < draws; ++i) {
        // Set before the draw so that each one starts from a different tick: 0, 7919, 15838 and so
        // on. The same ticks come in every run, which keeps the counts repeatable.
        f.tick = std::uint32_t(7919 * i);
        f.trainer->wordSets().showNextItem();
        // The caption is the key, so an item that comes again raises its count instead of adding
        // an entry; the map's size is the number of different items.
        ++seen[f.window().显示文字透明标签.caption()];
    }
    return seen;
}
} // namespace

void WordSetsTest::itemsOfAFile_data()
{
    QTest::addColumn<std::string>("file");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("two words") << gbk("天空大地") << QStringList { "天空", "大地" };
    QTest::newRow("one word, no draw") << gbk("天空") << QStringList { "天空" };
    // Ten bytes cut into items of four give two words and two bytes left over, and those two must
    // never reach the label.
    QTest::newRow("a tail too short is never shown")
        << gbk("天空大地") + gbk("海") << QStringList { "天空", "大地" };
}

void WordSetsTest::itemsOfAFile()
{
    QFETCH(std::string, file);
    QFETCH(QStringList, items);
    TrainerFixture f;
    f.writeFile("两字.txt", file);
    f.start(false);
    // Sets are counted from zero here, so 1 is the two-character set; the mode columns of other
    // tests count from one.
    f.trainer->wordSets().chooseWordSet(1);
    const auto seen = drawMany(f, 400);
    QStringList shown;
    // The bound is integer division: with two words each must come more than 400 / 2 / 2 = 100
    // times, and a lone word more than 200 times.
    for (const auto& [item, count] : seen) {
        shown << toQString(item);
        // Items come with about equal chance.
        QVERIFY2(count > 400 / items.size() / 2, qPrintable(toQString(item)));
    }
    // The map is ordered by GBK bytes and the expected list by hand, so both are sorted the same
    // way and only membership is compared.
    shown.sort();
    items.sort();
    QCOMPARE(shown, items);
}

void WordSetsTest::onlyTheFirst32768ItemsCanCome()
{
    // 40,000 items of eight bytes, each the number of its place.
    std::string file;
    // Eight digits and the closing zero byte need nine places. The zero padding keeps every item
    // at exactly eight bytes, so item i starts at byte 8 * i.
    char item[16];
    for (int i = 0; i < 40000; ++i) {
        std::snprintf(item, sizeof item, "%08d", i);
        file += item;
    }
    TrainerFixture f;
    f.writeFile("四字.txt", file);
    f.start(false);
    f.trainer->wordSets().chooseWordSet(3);
    int highest = 0;
    for (int i = 0; i < 3000; ++i) {
        // The product is computed as int before the cast. The largest, 2999 * 104729 =
        // 314,082,271, fits; from i = 20506 on it would overflow.
        f.tick = std::uint32_t(i * 104729);
        f.trainer->wordSets().showNextItem();
        // std::stoi reads base ten unless told otherwise, so the leading zeros do no harm:
        // "00032767" gives 32767.
        highest = std::max(highest, std::stoi(f.window().显示文字透明标签.caption()));
    }
    // The two bounds work together. The upper one proves that items from 32768 to 39999 stay out;
    // the lower one proves that the draws spread almost up to the limit, so that the first is not
    // met merely by drawing low numbers.
    QVERIFY(highest < 32768);
    QVERIFY(highest > 30000);
}

void WordSetsTest::missingFileBlanksTheItem()
{
    TrainerFixture f;
    f.writeFile("单字.txt", gbk("中"));
    f.start();
    // No file was written for the three-character set. Neither the label nor the loaded text may
    // keep anything of the single-character set shown before.
    f.trainer->wordSets().chooseWordSet(2);
    QCOMPARE(f.window().显示文字透明标签.caption(), Text());
    QCOMPARE(f.window().载入字词编辑框.content(), Text());
    // An answer to a blank item is still judged: three characters typed against nothing count as
    // one wrong answer, and no message box interrupts the drill.
    f.type(QStringLiteral("天空海"));
    QCOMPARE(f.window().错误数标签.caption(), Text("1"));
    QVERIFY(f.messageBox.shown.empty());
}

void WordSetsTest::fileIsReadAgainEveryTime()
{
    TrainerFixture f;
    f.writeFile("单字.txt", gbk("中"));
    f.start(false);
    QCOMPARE(f.window().显示文字透明标签.caption(), gbk("中"));
    // The length 4 is needed: built from the literal alone, the string would end at the zero byte
    // and "xyz" would never reach the file.
    f.writeFile("单字.txt", gbk("文") + std::string("\0xyz", 4));
    // Loads the current set again without choosing it anew, so the new text can only come from a
    // second reading of the file.
    f.trainer->wordSets().loadWordSet();
    QCOMPARE(f.window().显示文字透明标签.caption(), gbk("文"));
    QCOMPARE(f.window().载入字词编辑框.content(), gbk("文")); // up to the zero byte
}

// Bytes are twice the mode. The check box shows for single characters alone, and the hint labels
// need both that mode and a ticked box; the ticked rows for two and four characters prove that the
// tick alone is not enough.
void WordSetsTest::modesSetLengthAndHint_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pinyinChecked");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("checkBoxShown");
    QTest::addColumn<bool>("labelsShown");
    QTest::newRow("single, unchecked") << 1 << false << 2 << true << false;
    QTest::newRow("single, checked") << 1 << true << 2 << true << true;
    QTest::newRow("two, checked") << 2 << true << 4 << false << false;
    QTest::newRow("three") << 3 << false << 6 << false << false;
    QTest::newRow("four, checked") << 4 << true << 8 << false << false;
}

void WordSetsTest::modesSetLengthAndHint()
{
    QFETCH(int, mode);
    QFETCH(bool, pinyinChecked);
    QFETCH(int, bytes);
    QFETCH(bool, checkBoxShown);
    QFETCH(bool, labelsShown);
    TrainerFixture f;
    f.writeFile("单字.txt", gbk("中"));
    f.writeFile("两字.txt", gbk("天空"));
    f.writeFile("三字.txt", gbk("天安门"));
    f.writeFile("四字.txt", gbk("一心一意"));
    f.start();
    MainWindow& w = f.window();
    // Ticked before the mode is chosen, so the click has to take the existing state of the box
    // into account.
    w.拼音选择选择框.setChecked(pinyinChecked);
    // Through the radio buttons, as the learner does.
    RadioButtonUnit* radio = w.modeRadios()[std::size_t(mode - 1)];
    // Without a point QTest would click the middle of the widget; this one lands near its left
    // edge.
    QTest::mouseClick(radio->widget(), Qt::LeftButton, {}, QPoint(8, 11));
    QCOMPARE(f.state().itemBytes, bytes);
    // The answer field is limited in GBK bytes, not characters: mode 3 allows 6, enough for 天安门
    // and no more.
    QCOMPARE(w.文字输入编辑框.maximumLength(), bytes);
    QCOMPARE(textLength(w.显示文字透明标签.caption()), bytes);
    QCOMPARE(w.拼音选择选择框.visible(), checkBoxShown);
    for (Unit* label : std::initializer_list<Unit*> { &w.小写字母透明标签, &w.大写字母透明标签, &w.小写透明标签,
                                                      &w.大写透明标签 })
        QCOMPARE(label->visible(), labelsShown);
    // The captions follow the mode, not their visibility: the unchecked single-character row
    // expects "zhong" in labels that are hidden. Longer items must clear them.
    QCOMPARE(w.小写字母透明标签.caption(), bytes == 2 ? Text("zhong") : Text());
    QCOMPARE(w.大写字母透明标签.caption(), bytes == 2 ? Text("ZHONG") : Text());
    // The click went to a radio button, yet the learner must be able to type on at once.
    QVERIFY(w.文字输入编辑框.hasFocus());
}

void WordSetsTest::anotherItemKeepsHalfAnswer()
{
    TrainerFixture f;
    f.writeFile("两字.txt", gbk("天空大地"));
    f.start();
    f.trainer->wordSets().chooseWordSet(1);
    // One character is two of the item's four bytes, so the answer is unfinished when the button
    // asks for another item.
    f.type(QStringLiteral("天"));
    QTest::mouseClick(f.window().换字词.widget(), Qt::LeftButton);
    QCOMPARE(f.window().文字输入编辑框.content(), gbk("天"));
    QVERIFY(f.window().文字输入编辑框.hasFocus());
}

void WordSetsTest::startsWithASingleCharacter()
{
    TrainerFixture f;
    f.writeFile("单字.txt", gbk("啊阿埃"));
    f.start();
    QCOMPARE(f.state().itemBytes, 2);
    // Which of the three comes depends on the draw, so any of them is right; the length is fixed
    // because no set was chosen.
    const Text item = f.window().显示文字透明标签.caption();
    QVERIFY(item == gbk("啊") || item == gbk("阿") || item == gbk("埃"));
    // The hint is filled though it is hidden.
    QVERIFY(!f.window().小写字母透明标签.visible());
    QVERIFY(!f.window().小写字母透明标签.caption().empty());
}

void WordSetsTest::ownWordFilesComeFirst_data()
{
    // XDG_DATA_HOME as the learner's session sets it; the own folder the
    // trainer must then read, relative to the test's folder.
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QString>("ownFolder");
    QTest::newRow("XDG_DATA_HOME") << QByteArray("data") << QStringLiteral("data");
    // The null value unsets the variable and the empty one in the next row sets it to nothing;
    // both must lead to the folder under HOME.
    QTest::newRow("unset: ~/.local/share") << QByteArray() << QStringLiteral("home/.local/share");
    QTest::newRow("empty: ~/.local/share") << QByteArray("") << QStringLiteral("home/.local/share");
    QTest::newRow("relative, so ignored") << QByteArray("relative") << QStringLiteral("home/.local/share");
}

void WordSetsTest::ownWordFilesComeFirst()
{
    QFETCH(QByteArray, dataHome);
    QFETCH(QString, ownFolder);
    TrainerFixture f;
    const QString home = f.folder.filePath(QStringLiteral("home"));
    // Both variables are set before the trainer starts. Being declared after the fixture, they are
    // also restored before it is destroyed.
    const ScopedVariable homeVariable("HOME", QFile::encodeName(home));
    // Only "data" is turned into a full path in the test's folder. The null, empty and relative
    // values must arrive untouched, since they are the cases under test.
    const ScopedVariable dataHomeVariable("XDG_DATA_HOME",
                                          dataHome.isEmpty() || dataHome == "relative"
                                              ? dataHome
                                              : QFile::encodeName(f.folder.filePath(QString::fromUtf8(dataHome))));
    f.writeFile("单字.txt", gbk("中"));
    f.writeFile("两字.txt", gbk("天空"));
    f.writeFile("关于.txt", gbk("键舞飞花"));
    // Saved by the learner's editor: UTF-8, one word a line. A relative
    // XDG_DATA_HOME would lead to the decoy beside it.
    f.writeOwnFile("两字.txt", "大地\n海洋\n", f.folder.filePath(ownFolder));
    f.writeOwnFile("两字.txt", "错误\n", f.folder.filePath(QStringLiteral("relative")));
    // An own About text must have no effect; the shipped one is expected at the end.
    f.writeOwnFile("关于.txt", "我的", f.folder.filePath(ownFolder));
    f.start(false);
    // File by file: the own list of words, the installed single characters and About.
    QCOMPARE(f.window().显示文字透明标签.caption(), gbk("中"));
    // Begun after the start, so the log holds just what choosing the set writes and can be
    // compared line for line.
    const LogCapture log;
    f.trainer->wordSets().chooseWordSet(1);
    // The line ends are gone and the text is GBK: eight bytes, which the draws below cut into two
    // words.
    QCOMPARE(f.window().载入字词编辑框.content(), gbk("大地海洋"));
    // The files log says which file came from where, and that it was converted.
    const QString own = QDir(f.folder.filePath(ownFolder)).filePath(QStringLiteral("jianwufeihua/内容/两字.txt"));
    QCOMPARE(log.of("jianwufeihua.files"),
             QStringList({ QStringLiteral("jianwufeihua.files: %1: the learner's own word file").arg(own),
                           QStringLiteral("jianwufeihua.files: %1: UTF-8, converted to GBK").arg(own) }));
    const auto seen = drawMany(f, 100);
    QCOMPARE(seen.size(), std::size_t(2));
    f.window().关于菜单项.action()->trigger();
    QCOMPARE(f.messageBox.shown.at(0).text, gbk("键舞飞花"));
}

void WordSetsTest::ownWordFileForms_data()
{
    // A learner's two-character list as different editors save it, and the
    // words the draw must then give: every one whole, none made up of halves.
    QTest::addColumn<std::string>("file");
    QTest::addColumn<QStringList>("items");
    const QStringList words { "天空", "大地", "海洋", "森林" };
    const std::string lines = "天空\n大地\n海洋\n森林\n";
    // The emoji becomes one full-width question mark of two bytes. With a narrow one the words
    // after it would be cut one byte off.
    QTest::newRow("UTF-8 with a character GBK lacks")
        << std::string("天空\n😀地\n大地\n海洋\n森林\n") << QStringList { "天空", "？地", "大地", "海洋", "森林" };
    // ASCII letters turn into their full-width forms, so "OK" fills four bytes like any word,
    // while the two invisible characters vanish without leaving a mark.
    QTest::newRow("UTF-8 with ASCII, a zero-width space and a direction mark")
        << std::string("天空\nOK\n大\u200B地\n\u202B海洋\n森林\n")
        << QStringList { "天空", "ＯＫ", "大地", "海洋", "森林" };
    QTest::newRow("UTF-8 with a stray byte") << lines + "\xFF" << words + QStringList { "？" };
    // The three bytes become a single ？ that pushes the rest on by one character: 天空, 大地, ？海, 洋森,
    // and 林 is left over as too short.
    QTest::newRow("UTF-8 with an encoded surrogate")
        << std::string("天空\n大地\n\xED\xA0\x80海洋\n森林\n") << QStringList { "天空", "大地", "？海", "洋森" };
    // These are the first two bytes of a three-byte character; the four words ahead of them must
    // come out unchanged.
    QTest::newRow("UTF-8 cut short in the last character") << lines + "\xE5\xA4" << words;
    QTest::newRow("UTF-16 LE") << utf16File(QStringLiteral("天空\r\n大地\r\n海洋\r\n森林\r\n"), true) << words;
    QTest::newRow("UTF-16 BE") << utf16File(QStringLiteral("天空\n大地\n海洋\n森林\n"), false) << words;
    QTest::newRow("GBK, one word a line") << gbk("天空\r\n大地\r\n海洋\r\n森林\r\n") << words;
    // A single ASCII space left in would shift every later slice by one byte and split characters.
    // The tab and the two-byte ideographic space must go as well.
    QTest::newRow("GBK, with spaces") << gbk(" 天空  大地\t海洋　森林 ") << words;
}

void WordSetsTest::ownWordFileForms()
{
    QFETCH(std::string, file);
    QFETCH(QStringList, items);
    TrainerFixture f;
    // The shipped file holds a word that no row expects, so falling back to it would show among
    // the drawn items.
    f.writeFile("两字.txt", gbk("错误"));
    f.writeOwnFile("两字.txt", file);
    f.start(false);
    f.trainer->wordSets().chooseWordSet(1);
    QStringList shown;
    for (const auto& [item, count] : drawMany(f, 400))
        shown << toQString(item);
    // A lone "？" is a slice shorter than an item: it never comes.
    items.removeAll(QStringLiteral("？"));
    shown.sort();
    items.sort();
    QCOMPARE(shown, items);
}

void WordSetsTest::unreadableOwnFileFallsBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("a folder, not a file");
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("a FIFO, not a file");
    QTest::newRow("a link to a device") << QStringLiteral("device") << QStringLiteral("a device, not a file");
    QTest::newRow("a dangling link") << QStringLiteral("dangling") << QStringLiteral("No such file or directory");
    QTest::newRow("unreadable") << QStringLiteral("unreadable") << QStringLiteral("Permission denied");
}

// Whatever stands in the learner's folder under the name of a word file and
// cannot be read, the shipped file takes its place, as for a missing one.
void WordSetsTest::unreadableOwnFileFallsBack()
{
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    // The row relies on taking away all permissions, which does not stop root from reading.
    if (kind == QLatin1String("unreadable") && geteuid() == 0)
        QSKIP("root reads files without read permission");
    TrainerFixture f;
    f.writeFile("单字.txt", gbk("中"));
    f.writeFile("两字.txt", gbk("天空"));
    // Written first for two reasons: the making of the FIFO and the links below needs the folder
    // to exist, and the last check needs a readable own file.
    f.writeOwnFile("单字.txt", "文\n");
    const QString own = f.ownDataFolder() + QStringLiteral("/jianwufeihua/内容/两字.txt");
    const QByteArray path = QFile::encodeName(own);
    // Each kind would hurt a plain read in its own way: a FIFO without a writer blocks on opening,
    // /dev/zero never ends, and the dangling link names a target that is never made.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(own));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), own));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(own + QStringLiteral(".gone"), own));
    else if (kind == QLatin1String("unreadable"))
        f.writeOwnFile("两字.txt", "大地\n"), QFile::setPermissions(own, QFileDevice::Permissions());
    // A read that blocks ends the test here instead of hanging it.
    ::alarm(30);
    f.start(false);
    const LogCapture log;
    f.trainer->wordSets().chooseWordSet(1);
    ::alarm(0);
    QCOMPARE(f.window().载入字词编辑框.content(), gbk("天空"));
    QCOMPARE(f.window().显示文字透明标签.caption(), gbk("天空"));
    // One line for the whole choice, holding the path, the reason and the word "shipped". The
    // count is checked first because an empty list has no lines[0].
    const QStringList lines = log.of("jianwufeihua.files");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(own) && lines[0].contains(logged) && lines[0].contains(QStringLiteral("shipped")),
             qPrintable(lines[0]));
    // The other own file is still the learner's.
    f.trainer->wordSets().chooseWordSet(0);
    QCOMPARE(f.window().显示文字透明标签.caption(), gbk("文"));
}

void WordSetsTest::storeKeepsWhatTheDrawReaches_data()
{
    // Files of many times the items a draw can reach (32,768): the store
    // keeps those and no more, and they are the same items as ever.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("own");
    QTest::addColumn<std::string>("unit");
    QTest::addColumn<std::string>("stored");
    QTest::newRow("single characters, shipped") << 1 << false << gbk("中文") << gbk("中文");
    QTest::newRow("four characters, shipped") << 4 << false << gbk("一心一意") << gbk("一心一意");
    // The unit is 14 bytes in UTF-8 and 8 once converted without line ends, so the limit has to
    // count converted items, not bytes of the file.
    QTest::newRow("two characters, learner's UTF-8, one a line")
        << 2 << true << std::string("天空\n大地\n") << gbk("天空大地");
    QTest::newRow("three characters, learner's GBK, one a line")
        << 3 << true << gbk("天安门\r\n") << gbk("天安门");
}

void WordSetsTest::storeKeepsWhatTheDrawReaches()
{
    QFETCH(int, mode);
    QFETCH(bool, own);
    QFETCH(std::string, unit);
    QFETCH(std::string, stored);
    // For two characters this is 32768 * 4 = 131,072 bytes. The file is eight times as long, which
    // leaves far more than enough even after line ends are dropped.
    const std::size_t reachableBytes = 32768 * std::size_t(2 * mode);
    std::string file;
    while (file.size() < 8 * reachableBytes)
        file += unit;
    std::string expected;
    while (expected.size() < reachableBytes)
        expected += stored;
    // Cuts off what the last whole unit may add beyond the limit; the units of the present rows
    // divide it evenly.
    expected.resize(reachableBytes);
    TrainerFixture f;
    // The trainer starts with single characters and needs this file; for mode 1 the write below
    // replaces it.
    f.writeFile("单字.txt", gbk("中"));
    const char* name = wordSetTable[std::size_t(mode - 1)].wordFile;
    if (own)
        f.writeOwnFile(name, file);
    else
        f.writeFile(name, file);
    f.start(false);
    RadioButtonUnit* radio = f.window().modeRadios()[std::size_t(mode - 1)];
    QTest::mouseClick(radio->widget(), Qt::LeftButton, {}, QPoint(8, 11));
    // On failure only the size is printed, not the text, which is 65,536 bytes or more.
    QVERIFY2(f.window().载入字词编辑框.content() == expected,
             qPrintable(QString::number(f.window().载入字词编辑框.content().size())));
    QVERIFY(expected.find(f.window().显示文字透明标签.caption()) != std::string::npos);
}

QTEST_MAIN(WordSetsTest)
#include "WordSetsTest.moc"
