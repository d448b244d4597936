// SPDX-License-Identifier: GPL-3.0-or-later
// What a learner's folder may hold instead of proper word files, About text
// and help file: nothing crashes or hangs, and each behaves as designed.
#include "aids/ForegroundKeeper.h"
#include "drill/WordSets.h"
#include "platform/MessageBox.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"
#include "window/TimerPeriods.h"
#include "window/WordSetTable.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

class BadInputTest : public QObject {
    Q_OBJECT
private slots:
    void wordFiles_data();
    void wordFiles();
    void unreadableWordFile();
    void wordFileIsAFolder();
    void hugeWordFile();
    void fifoInsteadOfAFile_data();
    void fifoInsteadOfAFile();
    void aboutFiles_data();
    void aboutFiles();
    void missingHelpFile();
};

namespace {
std::string garbage(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    return bytes;
}
} // namespace

void BadInputTest::wordFiles_data()
{
    QTest::addColumn<std::string>("file");
    QTest::addColumn<std::size_t>("row"); // of wordSetTable
    QTest::newRow("binary garbage, single") << garbage(4096) << std::size_t { 0 };
    QTest::newRow("binary garbage, four") << garbage(4097) << std::size_t { 3 };
    QTest::newRow("zero bytes only") << std::string(64, '\0') << std::size_t { 1 };
    QTest::newRow("zero byte after one item") << gbk("天空") + std::string("\0\xD6\xD0", 3) << std::size_t { 1 };
    QTest::newRow("empty") << std::string() << std::size_t { 2 };
    QTest::newRow("odd length, lone lead byte") << std::string("\xD6") << std::size_t { 0 };
}

void BadInputTest::wordFiles()
{
    QFETCH(std::string, file);
    QFETCH(std::size_t, row);
    const WordSet& set = wordSetTable[row];
    const int itemBytes = set.itemBytes;
    TrainerFixture f;
    f.writeFile(set.wordFile, file);
    f.start();
    WordSets& sets = f.trainer->wordSets();
    // The first set is loaded at start-up.
    if (row != 0)
        sets.chooseWordSet(row);
    const Text text = file.substr(0, file.find('\0'));
    for (int i = 0; i < 50; ++i) {
        f.tick = std::uint32_t(i * 31);
        sets.showNextItem();
        const Text item = f.window().显示文字透明标签.caption();
        // A whole slice, or what is left of a file shorter than one item.
        QCOMPARE(item.size(), std::min(text.size(), std::size_t(itemBytes)));
        QVERIFY(text.find(item) != std::string::npos);
    }
    // Typing against whatever item came is judged and counted.
    f.type(QStringLiteral("中文字词"));
    QVERIFY(numberFromText(f.window().错误数标签.caption()) <= 4);
    QVERIFY(f.messageBox.shown.empty());
}

void BadInputTest::unreadableWordFile()
{
    if (geteuid() == 0)
        QSKIP("root reads files without read permission");
    TrainerFixture f;
    f.writeFile("单字.txt", gbk("中"));
    QFile::setPermissions(f.folder.filePath(QStringLiteral("内容/单字.txt")), QFileDevice::Permissions());
    f.start();
    QCOMPARE(f.window().显示文字透明标签.caption(), Text());
    QVERIFY(f.messageBox.shown.empty());
}

void BadInputTest::wordFileIsAFolder()
{
    TrainerFixture f;
    QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("内容/单字.txt")));
    f.start();
    QCOMPARE(f.window().显示文字透明标签.caption(), Text());
    QCOMPARE(f.window().小写字母透明标签.caption(), Text());
    QVERIFY(f.messageBox.shown.empty());
}

void BadInputTest::hugeWordFile()
{
    // 100 MB of characters: only the 32,768 items a draw can reach are held.
    std::string file;
    file.reserve(100u << 20);
    const std::string zhong = gbk("中");
    while (file.size() < (100u << 20))
        file += zhong;
    file.replace(0, 2, gbk("文"));
    TrainerFixture f;
    f.writeFile("单字.txt", file);
    f.start();
    QCOMPARE(textLength(f.window().载入字词编辑框.content()), 32768 * 2);
    const Text item = f.window().显示文字透明标签.caption();
    QVERIFY(item == zhong || item == gbk("文"));
}

void BadInputTest::fifoInsteadOfAFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("step");
    QTest::newRow("single characters, at start-up") << QStringLiteral("单字.txt") << QStringLiteral("start");
    QTest::newRow("two characters, on a mode switch") << QStringLiteral("两字.txt") << QStringLiteral("mode");
    QTest::newRow("About") << QStringLiteral("关于.txt") << QStringLiteral("about");
}

void BadInputTest::fifoInsteadOfAFile()
{
    // A FIFO no program writes to: reading it must not wait for a writer.
    QFETCH(QString, file);
    QFETCH(QString, step);
    TrainerFixture f;
    f.writeFile("单字.txt", gbk("中"));
    const QString path = f.folder.filePath(QStringLiteral("内容/") + file);
    QFile::remove(path);
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A read that blocks ends the test here instead of hanging it.
    ::alarm(30);
    f.start();
    if (step == QLatin1String("mode"))
        f.trainer->wordSets().chooseWordSet(1);
    else if (step == QLatin1String("about"))
        f.window().关于菜单项.action()->trigger();
    ::alarm(0);
    if (step == QLatin1String("about")) {
        QCOMPARE(f.messageBox.shown.size(), std::size_t(1));
        QCOMPARE(f.messageBox.shown[0].text, Text());
        QCOMPARE(f.window().显示文字透明标签.caption(), gbk("中"));
    } else {
        QCOMPARE(f.window().显示文字透明标签.caption(), Text());
        QVERIFY(f.messageBox.shown.empty());
    }
}

void BadInputTest::aboutFiles_data()
{
    QTest::addColumn<std::string>("file");
    QTest::addColumn<std::string>("shown");
    // The box shows no more than this; the rest of the file is never read.
    const std::string big = std::string(1u << 20, 'a');
    QTest::newRow("1 MB") << big << big.substr(0, MessageBox::mostShownBytes + 1);
    QTest::newRow("zero byte") << std::string("about\0secret", 12) << std::string("about");
    QTest::newRow("garbage") << garbage(300) << garbage(300).substr(0, garbage(300).find('\0'));
}

void BadInputTest::aboutFiles()
{
    QFETCH(std::string, file);
    QFETCH(std::string, shown);
    TrainerFixture f;
    f.writeFile("关于.txt", file);
    f.start();
    f.window().关于菜单项.action()->trigger();
    QCOMPARE(f.messageBox.shown.size(), std::size_t(1));
    QCOMPARE(f.messageBox.shown[0].text, shown);
}

void BadInputTest::missingHelpFile()
{
    TrainerFixture f;
    f.start();
    f.desktop.front = f.window().nativeHandle();
    f.window().查看帮助菜单项.action()->trigger();
    QCOMPARE(f.shell.openedFiles, QStringList { "help.chm" });
    QVERIFY(f.desktop.moves.empty());
    // The help watch puts the trainer back on top at its next tick.
    f.trainer->keeper().helpWatchTick();
    QVERIFY(f.window().alwaysOnTop());
    QCOMPARE(f.window().窗口置顶时钟.period(), TimerPeriods::keeperMs);
}

QTEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
