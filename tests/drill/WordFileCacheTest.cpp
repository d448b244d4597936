// SPDX-License-Identifier: GPL-3.0-or-later
// Word files kept from one switch to the next: used again only while the
// file on disk is the one read and unchanged, read anew after any change,
// never kept when a change could hide in the file system's clock, and the
// files log says which.
#include "drill/WordFileCache.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"

#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class WordFileCacheTest : public QObject {
    Q_OBJECT
private slots:
    void unchangedFileIsKept_data();
    void unchangedFileIsKept();
    void changedFileIsReadAnew_data();
    void changedFileIsReadAnew();
    void fileStampedJustBeforeItsReadIsNotKept_data();
    void fileStampedJustBeforeItsReadIsNotKept();
    void keptTextIsOfItsStoreSize();
};

namespace {

constexpr std::size_t storeBytes = 32768 * 4;
constexpr std::int64_t secondNs = 1'000'000'000;
constexpr auto twoCharacters = "两字.txt";

// A clock an hour ahead: every file a test writes looks long settled.
std::int64_t anHourLater() { return WordFileCache::systemWallClockNs() + 3600 * secondNs; }

QString ownFile(const TrainerFixture& f, const char* name = twoCharacters)
{
    return f.ownDataFolder() + QStringLiteral("/jianwufeihua/内容/") + QString::fromUtf8(name);
}

QString shippedFile(const TrainerFixture& f, const char* name = twoCharacters)
{
    return f.folder.filePath(QStringLiteral("内容/") + QString::fromUtf8(name));
}

FileStamp stampOf(const QString& path)
{
    const std::optional<FileStamp> stamp = fileStamp(path);
    return stamp ? *stamp : FileStamp {};
}

// Waits until a change made now stamps a file later than path is stamped:
// the file system's clock moves in ticks (of up to 2 s on FAT).
void waitForTheNextTick(const QString& path)
{
    const QString probe = path + QStringLiteral(".tick");
    for (int tries = 0; tries < 3000; ++tries) {
        QFile file(probe);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const bool later = stampOf(probe).changedNs > stampOf(path).changedNs;
        QFile::remove(probe);
        if (later)
            return;
        QThread::msleep(1);
    }
    QFAIL("the file system's clock did not move");
}

void setModified(const QString& path, std::int64_t modifiedNs)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, { modifiedNs / secondNs, modifiedNs % secondNs } };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

QStringList filesLog(const LogCapture& log) { return log.of("jianwufeihua.files"); }

QString line(const QString& path, const char* what)
{
    return QStringLiteral("jianwufeihua.files: %1: %2")
        .arg(QFileInfo(path).absoluteFilePath(), QLatin1String(what));
}

QString keptLine(const QString& path) { return line(path, "unchanged since it was last read, its words kept"); }

} // namespace

void WordFileCacheTest::unchangedFileIsKept_data()
{
    // Where the file is, its bytes, the words, and what the files log says
    // of its first read.
    QTest::addColumn<bool>("own");
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<std::string>("words");
    QTest::addColumn<QStringList>("firstRead");
    const QString ownLine = QStringLiteral("the learner's own word file");
    QTest::newRow("shipped GBK") << false << gbk("天空大地") << gbk("天空大地") << QStringList();
    QTest::newRow("learner's UTF-8") << true << std::string("天空\n大地\n") << gbk("天空大地")
                                     << QStringList { ownLine, QStringLiteral("UTF-8, converted to GBK") };
    QTest::newRow("learner's UTF-8 with a bad sequence")
        << true << std::string("天空\n大地\n海洋\n森林\n\xFF\n") << gbk("天空大地海洋森林？")
        << QStringList { ownLine,
                         QStringLiteral(
                             "UTF-8, converted to GBK; 1 bad sequences, each now a full-width question mark") };
    QTest::newRow("learner's GBK") << true << gbk("天空\r\n大地\r\n") << gbk("天空大地")
                                   << QStringList { ownLine };
}

// A switch back to a set whose file is unchanged gives the same words, and
// the log says they were kept, naming the own file as every read does.
void WordFileCacheTest::unchangedFileIsKept()
{
    QFETCH(bool, own);
    QFETCH(std::string, bytes);
    QFETCH(std::string, words);
    QFETCH(QStringList, firstRead);
    TrainerFixture f;
    f.writeFile(twoCharacters, gbk("错误"));
    if (own)
        f.writeOwnFile(twoCharacters, bytes);
    else
        f.writeFile(twoCharacters, bytes);
    const QString path = own ? ownFile(f) : shippedFile(f);
    QStringList firstLines;
    for (const QString& what : firstRead)
        firstLines << line(path, qPrintable(what));
    QStringList keptLines;
    if (own)
        keptLines << line(path, "the learner's own word file");
    keptLines << keptLine(path);

    WordFileCache cache(anHourLater);
    {
        const LogCapture log;
        QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), storeBytes), words);
        QCOMPARE(filesLog(log), firstLines);
    }
    for (int again = 0; again < 2; ++again) {
        const LogCapture log;
        QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), storeBytes), words);
        QCOMPARE(filesLog(log), keptLines);
    }
}

void WordFileCacheTest::changedFileIsReadAnew_data()
{
    // The learner's list, or with none the shipped file, is read once and
    // kept; then it changes as named, and the next read must give these
    // words. The file they came from is kept in turn, but for a shipped
    // file with an own file in the way that cannot be read (each read says
    // so) and for no file at all.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("ownFirst");
    QTest::addColumn<std::string>("words");
    QTest::addColumn<QString>("keptFrom");
    const std::string shipped = gbk("海洋");
    const std::string other = gbk("森林");
    const QString own = QStringLiteral("own");
    const QString beside = QStringLiteral("shipped");
    const QString none;
    QTest::newRow("rewritten in place, the same size") << QStringLiteral("rewrite") << true << other << own;
    QTest::newRow("rewritten, longer") << QStringLiteral("longer") << true << gbk("森林天空") << own;
    QTest::newRow("rewritten, the same size, its modification time put back")
        << QStringLiteral("mtime back") << true << other << own;
    QTest::newRow("replaced by a file renamed over it") << QStringLiteral("rename") << true << other << own;
    QTest::newRow("a link to it pointed at another file") << QStringLiteral("relink") << true << other << own;
    QTest::newRow("removed: the shipped file") << QStringLiteral("remove") << true << shipped << beside;
    QTest::newRow("made unreadable: the shipped file") << QStringLiteral("unreadable") << true << shipped << none;
    QTest::newRow("replaced by a folder: the shipped file") << QStringLiteral("folder") << true << shipped << none;
    QTest::newRow("a dangling link in its place: the shipped file")
        << QStringLiteral("dangling") << true << shipped << none;
    QTest::newRow("the learner's list appears over the shipped file")
        << QStringLiteral("appear") << false << other << own;
    QTest::newRow("the shipped file rewritten, the same size")
        << QStringLiteral("shipped") << false << other << beside;
    QTest::newRow("the shipped file removed") << QStringLiteral("shipped gone") << false << std::string() << none;
}

void WordFileCacheTest::changedFileIsReadAnew()
{
    QFETCH(QString, change);
    QFETCH(bool, ownFirst);
    QFETCH(std::string, words);
    QFETCH(QString, keptFrom);
    if (change == QLatin1String("unreadable") && geteuid() == 0)
        QSKIP("root reads files without read permission");
    TrainerFixture f;
    f.writeFile(twoCharacters, gbk("海洋"));
    const QString own = ownFile(f);
    const QString target = own + QStringLiteral(".words");
    if (change == QLatin1String("relink")) {
        f.writeOwnFile("两字.txt.words", "天空\n");
        QVERIFY(QFile::link(target, own));
    } else if (ownFirst) {
        f.writeOwnFile(twoCharacters, "天空\n");
    }
    WordFileCache cache(anHourLater);
    QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), storeBytes), ownFirst ? gbk("天空") : gbk("海洋"));

    const QString changed = ownFirst ? own : shippedFile(f);
    waitForTheNextTick(changed);
    const FileStamp before = stampOf(changed);
    if (change == QLatin1String("rewrite") || change == QLatin1String("appear")) {
        f.writeOwnFile(twoCharacters, "森林\n");
    } else if (change == QLatin1String("longer")) {
        f.writeOwnFile(twoCharacters, "森林\n天空\n");
    } else if (change == QLatin1String("mtime back")) {
        f.writeOwnFile(twoCharacters, "森林\n");
        setModified(own, before.modifiedNs);
    } else if (change == QLatin1String("rename")) {
        f.writeOwnFile("两字.txt.new", "森林\n");
        QCOMPARE(::rename(QFile::encodeName(own + QStringLiteral(".new")).constData(),
                          QFile::encodeName(own).constData()),
                 0);
    } else if (change == QLatin1String("relink")) {
        f.writeOwnFile("两字.txt.words2", "森林\n");
        QVERIFY(QFile::remove(own));
        QVERIFY(QFile::link(target + QStringLiteral("2"), own));
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(own));
    } else if (change == QLatin1String("unreadable")) {
        QVERIFY(QFile::setPermissions(own, QFileDevice::Permissions()));
    } else if (change == QLatin1String("folder")) {
        QVERIFY(QFile::remove(own));
        QVERIFY(QDir().mkpath(own));
    } else if (change == QLatin1String("dangling")) {
        QVERIFY(QFile::remove(own));
        QVERIFY(QFile::link(own + QStringLiteral(".gone"), own));
    } else if (change == QLatin1String("shipped")) {
        f.writeFile(twoCharacters, gbk("森林"));
    } else if (change == QLatin1String("shipped gone")) {
        QVERIFY(QFile::remove(shippedFile(f)));
    }
    if (change == QLatin1String("mtime back") || change == QLatin1String("rewrite"))
        QCOMPARE(stampOf(own).size, before.size);

    const LogCapture log;
    QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), storeBytes), words);
    const QStringList lines = filesLog(log);
    QVERIFY2(lines.filter(QStringLiteral("unchanged")).isEmpty(), qPrintable(lines.join(u'\n')));
    const LogCapture again;
    QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), storeBytes), words);
    const QStringList kept = filesLog(again).filter(QStringLiteral("unchanged"));
    if (keptFrom.isEmpty())
        QCOMPARE(kept, QStringList());
    else
        QCOMPARE(kept, QStringList { keptLine(keptFrom == QLatin1String("own") ? own : shippedFile(f)) });
}

void WordFileCacheTest::fileStampedJustBeforeItsReadIsNotKept_data()
{
    // When the file was last stamped, against the clock at the start of
    // its read, and whether the read is kept.
    QTest::addColumn<std::int64_t>("stampedBeforeNs");
    QTest::addColumn<bool>("kept");
    QTest::newRow("in the same instant") << std::int64_t(0) << false;
    QTest::newRow("a tenth of a second before") << secondNs / 10 << false;
    QTest::newRow("just within the settling time") << WordFileCache::settlingNs << false;
    QTest::newRow("just past the settling time") << WordFileCache::settlingNs + 1 << true;
    QTest::newRow("an hour before") << 3600 * secondNs << true;
    QTest::newRow("stamped a day ahead of the clock") << -24 * 3600 * secondNs << false;
}

// A change within the same tick of the file system's clock as the one
// before it leaves the stamp as it was: a file stamped that close to its
// read is read anew at the next switch, however unchanged it looks.
void WordFileCacheTest::fileStampedJustBeforeItsReadIsNotKept()
{
    QFETCH(std::int64_t, stampedBeforeNs);
    QFETCH(bool, kept);
    TrainerFixture f;
    f.writeOwnFile(twoCharacters, "天空\n");
    const FileStamp stamp = stampOf(ownFile(f));
    const std::int64_t stampedNs = std::max(stamp.modifiedNs, stamp.changedNs);
    WordFileCache cache([&] { return stampedNs + stampedBeforeNs; });
    QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), storeBytes), gbk("天空"));
    const LogCapture log;
    QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), storeBytes), gbk("天空"));
    const QStringList lines = filesLog(log);
    QCOMPARE(lines.contains(keptLine(ownFile(f))), kept);
    QCOMPARE(lines.contains(line(ownFile(f), "UTF-8, converted to GBK")), !kept);
}

// The same file read for a larger store is read again, not cut from the
// smaller one.
void WordFileCacheTest::keptTextIsOfItsStoreSize()
{
    TrainerFixture f;
    f.writeOwnFile(twoCharacters, "天空\n大地\n海洋\n");
    WordFileCache cache(anHourLater);
    QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), 4), gbk("天空"));
    QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), 8), gbk("天空大地"));
    QCOMPARE(cache.read(QString::fromUtf8(twoCharacters), 4), gbk("天空"));
}

QTEST_MAIN(WordFileCacheTest)
#include "WordFileCacheTest.moc"
