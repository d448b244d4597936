// SPDX-License-Identifier: GPL-3.0-or-later
// Reading compiled help files: the shipped help.chm, damaged files and one
// whose directory index loops.
#include "helpviewer/ChmFile.h"
#include "tests/support/LogCapture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString helpSources = QStringLiteral(JW_SOURCE_DIR "/help");
// Built from helpSources, which therefore has to stay above it: constants of one source file are
// initialised in the order they are written.
const QString shippedHelp = helpSources + QStringLiteral("/help.chm");
// Files under help/ that build the help file without being part of it.
const QStringList notInHelpFile = { QStringLiteral("help.hhp"), QStringLiteral("help.chm") };

// An unreadable file and an empty one both come back as no bytes. Rows that depend on real content
// check the size first.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Objects of the help file that come from its sources, not from the compiler.
bool isSourceObject(const QString& name)
{
    // "/index.html" passes; a folder such as "/images/" and an internal object such as "/#SYSTEM"
    // do not.
    return name.startsWith(u'/') && !name.endsWith(u'/') && !name.startsWith(QLatin1String("/#"))
        && !name.startsWith(QLatin1String("/$")) && !name.startsWith(QLatin1String("/_#_"));
}

// One #SYSTEM entry: code, length, data.
QByteArray entry(quint16 code, const QByteArray& data, int claimedLength = -1)
{
    // The header is four bytes, the code at 0 and the length at 2, both little-endian. A
    // claimedLength of 0 or more is written in place of the true size: entry(3, "Help", 0xFFFF)
    // gives 03 00 FF FF and then only four bytes of data.
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint16>(code, bytes.data());
    qToLittleEndian<quint16>(static_cast<quint16>(claimedLength < 0 ? data.size() : claimedLength),
                             bytes.data() + 2);
    return bytes + data;
}

// The language id fills the first four of 36 bytes, little-endian; the rest stays zero.
QByteArray languageData(quint32 languageId)
{
    QByteArray data(36, '\0');
    qToLittleEndian<quint32>(languageId, data.data());
    return data;
}

// The length is given because a plain C string would end at the first zero, after one byte.
const QByteArray systemVersion = QByteArray("\x03\x00\x00\x00", 4);

// How long a check of one object may take; chmlib needs milliseconds.
constexpr int lookupDeadlineMs = 10000;
// 10 ms between looks at the child, so a quick check costs little waiting and a stuck one about a
// thousand looks.
constexpr unsigned childPollMicroseconds = 10000;

enum class Outcome { held, failed, neverEnded };

// Runs a check in a child process, so that a check that never ends can be
// told from one that fails: a child still busy at the deadline is ended.
Outcome inChild(const std::function<bool()>& check)
{
    // The child works on a copy of this process's memory. The check can use everything it captured
    // by reference, but nothing it changes comes back; the exit status is its only answer.
    const pid_t child = ::fork();
    // _exit() skips the exit handlers and the flushing of buffers copied from the parent, which
    // would otherwise run or print a second time.
    if (child == 0)
        ::_exit(check() ? 0 : 1);
    if (child < 0)
        return Outcome::failed;
    // Holds a meaningful value only once waitpid() has returned the child's id.
    int status = 0;
    for (QDeadlineTimer deadline(lookupDeadlineMs); !deadline.hasExpired(); ::usleep(childPollMicroseconds)) {
        // With WNOHANG the call returns 0 while the child still runs, and the loop goes on. A
        // child ended by a signal, a crash for instance, has not exited normally and so counts as
        // failed.
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::held : Outcome::failed;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    // The child has been killed and waited for by now, so no zombie stays behind.
    return Outcome::neverEnded;
}

} // namespace

// The tests fall into three groups: those that read the shipped file and its looping twin, those
// that open damaged or unreadable paths, and those that hand plain values to the static functions
// parseSystemData() and codePageOfLanguage(). The last group needs no help file, so a failure
// there points at the parsing and not at chmlib.
class ChmFileTest : public QObject {
    Q_OBJECT
private slots:
    void shippedFileHasTitleAndFirstPage();
    void shippedFileHoldsCurrentSources_data();
    void shippedFileHoldsCurrentSources();
    void shippedFileHoldsNothingElse();
    void objectsAreFoundInTheListing_data();
    void objectsAreFoundInTheListing();
    void unreadablePathsDoNotOpen_data();
    void unreadablePathsDoNotOpen();
    void damagedFilesFailCleanly_data();
    void damagedFilesFailCleanly();
    void systemData_data();
    void systemData();
    void codePages_data();
    void codePages();
};

void ChmFileTest::shippedFileHasTitleAndFirstPage()
{
    ChmFile file;
    QVERIFY(file.open(shippedHelp));
    // The trainer knows its help viewer by exactly this title.
    QCOMPARE(file.title(), QStringLiteral("使 用 说 明"));
    // The same title before decoding, in GBK: two bytes for each of the four characters and one
    // for each space, 11 in all.
    QCOMPARE(file.titleBytes(), QByteArray("\xCA\xB9 \xD3\xC3 \xCB\xB5 \xC3\xF7"));
    // This id is what selects GBK for decoding the title; codePages_data() has the pairing.
    QCOMPARE(file.languageId(), 0x804u);
    // The name carries a leading slash here, although the #SYSTEM entry may store it without one,
    // as the rows of systemData_data() do. It can be handed to read() as it is.
    QCOMPARE(file.defaultTopic(), QStringLiteral("/index.html"));
    QVERIFY(file.read(file.defaultTopic()).has_value());
    QCOMPARE(file.contentsFile(), QStringLiteral("/toc.hhc"));
    QCOMPARE(file.indexFile(), QStringLiteral("/index.hhk"));
    QVERIFY(file.read(file.contentsFile()).has_value());
    QVERIFY(file.read(file.indexFile()).has_value());
}

// The rows come from the folder itself, so a new source file is checked without a change here.
void ChmFileTest::shippedFileHoldsCurrentSources_data()
{
    QTest::addColumn<QString>("relativePath");
    const QDir root(helpSources);
    QDirIterator it(helpSources, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // A file in a subfolder becomes "images/x.png", which is its name inside the help file
        // once a slash is put in front.
        const QString relative = root.relativeFilePath(it.next());
        // The whole relative path is compared, so a file of the same name in a subfolder would
        // still be checked.
        if (!notInHelpFile.contains(relative))
            QTest::newRow(qPrintable(relative)) << relative;
    }
}

// Covers one direction, every source is in the help file and unchanged;
// shippedFileHoldsNothingElse() covers the other.
void ChmFileTest::shippedFileHoldsCurrentSources()
{
    QFETCH(QString, relativePath);
    ChmFile file;
    QVERIFY(file.open(shippedHelp));
    const auto stored = file.read(u'/' + relativePath);
    QVERIFY2(stored.has_value(), "help.chm lacks this source; run tools/make_help.sh");
    QVERIFY2(*stored == fileBytes(helpSources + u'/' + relativePath),
             "help.chm holds an older version of this source; run tools/make_help.sh");
}

// Catches a source that was deleted or renamed while the help file still carries the old object.
void ChmFileTest::shippedFileHoldsNothingElse()
{
    ChmFile file;
    QVERIFY(file.open(shippedHelp));
    // Names that pass isSourceObject() begin with a slash, so they can be appended to the folder
    // directly. The first stale name ends the test.
    for (const QString& name : file.fileNames())
        if (isSourceObject(name))
            QVERIFY2(QFile::exists(helpSources + name),
                     qPrintable(name + QStringLiteral(" has no source any more")));
}

void ChmFileTest::objectsAreFoundInTheListing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes"); // empty: not found

    // Expected to have the same title and the same index.html as the shipped file, since both
    // share the rows' bytes.
    const QString looping = QStringLiteral(LOOPING_HELP_FILE);
    const QByteArray page = fileBytes(helpSources + QStringLiteral("/index.html"));
    // Empty bytes stand for "not found" in these rows, so a page that could not be read would
    // silently turn their meaning round.
    QVERIFY(!page.isEmpty());
    QTest::newRow("a page") << shippedHelp << QStringLiteral("/index.html") << page;
    QTest::newRow("a page without its leading slash") << shippedHelp << QStringLiteral("index.html") << page;
    // Names are matched without regard to case.
    QTest::newRow("a page in capitals") << shippedHelp << QStringLiteral("/INDEX.HTML") << page;
    QTest::newRow("no such page") << shippedHelp << QStringLiteral("/missing.html") << QByteArray();
    // A lookup through this file's index goes round for ever; the listing
    // still holds every object.
    QTest::newRow("a page, index looping") << looping << QStringLiteral("/index.html") << page;
    // A missing name has to come to an end too: the search must stop after the last object of the
    // listing.
    QTest::newRow("no such page, index looping") << looping << QStringLiteral("/missing.html") << QByteArray();
}

void ChmFileTest::objectsAreFoundInTheListing()
{
    QFETCH(QString, file);
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);

    // Opening and reading the title happen in the child as well, since either could get stuck. The
    // checks inside are plain true or false, because a QCOMPARE failing in the child would never
    // reach this process's results.
    const Outcome outcome = inChild([&] {
        ChmFile help;
        if (!help.open(file) || help.title() != QStringLiteral("使 用 说 明"))
            return false;
        const auto read = help.read(path);
        // An empty optional never equals a byte array, so an object that was not found fails the
        // rows that expect a page.
        return bytes.isEmpty() ? !read.has_value() : read == bytes;
    });
    QVERIFY2(outcome != Outcome::neverEnded, "the lookup never ended");
    QCOMPARE(outcome, Outcome::held);
}

// mayOpen false means the file has to be refused; true means that either outcome is accepted.
void ChmFileTest::damagedFilesFailCleanly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("mayOpen");

    const QByteArray shipped = fileBytes(shippedHelp);
    // 4096 is 0x1000, the largest fixed cut below. In a smaller file left() would return the whole
    // of it, and that row would test an undamaged file.
    QVERIFY(shipped.size() > 4096);
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("使 用 说 明\r\n") << false;
    QTest::newRow("signature only") << QByteArray("ITSF") << false;
    // Cut inside the header, inside the directory and inside the content.
    for (const int length :
         { 0x20, 0x60, 0x100, 0x1000, static_cast<int>(shipped.size() / 2), static_cast<int>(shipped.size() - 1) })
        QTest::newRow(qPrintable(QStringLiteral("cut at %1").arg(length))) << shipped.left(length) << true;
    // Damage spread over the directory and the compressed content.
    QByteArray scrambled = shipped;
    // The first 96 bytes stay intact. From there every 97th byte changes, at 96, 193, 290 and so
    // on; XOR with a value other than zero alters each byte it touches.
    for (qsizetype at = 0x60; at < scrambled.size(); at += 97)
        scrambled[at] = static_cast<char>(scrambled[at] ^ 0x5A);
    QTest::newRow("scrambled") << scrambled << true;
    // Zeroes the 4000 bytes from 0x60 up to 0x1000 and leaves the start of the header as it was.
    QByteArray noDirectory = shipped;
    for (qsizetype at = 0x60; at < 0x1000 && at < noDirectory.size(); ++at)
        noDirectory[at] = '\0';
    QTest::newRow("directory wiped") << noDirectory << true;
    // A compression window of size 0 makes chmlib divide by zero while it
    // opens the file; such a file must be refused, not taken in.
    QByteArray noWindow = shipped;
    // Counted from the first letter of the LZXC signature, so the four bytes at 12 to 15 after it
    // are cleared.
    constexpr qsizetype windowSizeAfterSignature = 12;
    const qsizetype control = noWindow.indexOf("LZXC");
    // indexOf() gives -1 when the signature is missing; without this check the loop would then
    // clear unrelated bytes at the start of the file.
    QVERIFY(control > 0);
    for (qsizetype at = control + windowSizeAfterSignature; at < control + windowSizeAfterSignature + 4; ++at)
        noWindow[at] = '\0';
    QTest::newRow("compression window of size 0") << noWindow << false;
}

void ChmFileTest::damagedFilesFailCleanly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mayOpen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.chm"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // Closing writes out what QFile still buffers. Without it ChmFile could see a shorter file
    // than the row describes.
    out.close();

    ChmFile file;
    // Has to exist before open() is called, or the message would be missed.
    const LogCapture log;
    const bool opened = file.open(path);
    // A file that does not open says why.
    QCOMPARE(log.of("jianwufeihua.chm").size(), opened ? 0 : 1);
    if (!mayOpen) {
        QVERIFY(!opened);
        // After a refusal the object answers like one that was never opened: empty title, no
        // names, nothing to read.
        QVERIFY(!file.isOpen());
        QVERIFY(file.title().isEmpty());
        QVERIFY(file.fileNames().isEmpty());
        QVERIFY(!file.read(QStringLiteral("/index.html")).has_value());
        return;
    }
    // chmlib may or may not accept what is left; either way every question
    // gets an answer and nothing reads out of bounds.
    if (opened) {
        (void)file.title();
        // The results are dropped on purpose: an object may be unreadable, but each call has to
        // return.
        for (const QString& name : file.fileNames())
            (void)file.read(name);
        (void)file.defaultTopic();
    }
    // Reached with either result, so the state must match what open() returned.
    QVERIFY(opened == file.isOpen());
}

void ChmFileTest::unreadablePathsDoNotOpen_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral(JW_BINARY_DIR "/no such help.chm");
    QTest::newRow("folder") << helpSources;
    QTest::newRow("empty name") << QString();
}

void ChmFileTest::unreadablePathsDoNotOpen()
{
    QFETCH(QString, path);
    ChmFile file;
    const LogCapture log;
    QVERIFY(!file.open(path));
    // Counted before the second object fails on the same path, which may log again.
    QCOMPARE(log.of("jianwufeihua.chm").size(), 1);
    QVERIFY(file.defaultTopic().isEmpty());
    // A failed open also closes what was open before.
    ChmFile reused;
    // Proves that there was something open to lose before the failing call.
    QVERIFY(reused.open(shippedHelp));
    QVERIFY(!reused.open(path));
    QVERIFY(!reused.isOpen());
    QVERIFY(reused.title().isEmpty());
}

// A field whose entry is absent or unusable is expected empty, and the language id 0.
void ChmFileTest::systemData_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("defaultTopic");
    QTest::addColumn<QByteArray>("contentsFile");
    QTest::addColumn<quint32>("languageId");

    // The parser hands text on undecoded, so the title is compared as raw GBK bytes.
    const QByteArray title = QByteArray("\xCA\xB9 \xD3\xC3 \xCB\xB5 \xC3\xF7");
    // Code 0 is the contents file, 2 the first page, 3 the title and 4 the language. The _qba
    // literals keep the zero byte written at their end.
    const QByteArray whole = systemVersion + entry(0, "toc.hhc\0"_qba) + entry(2, "index.html\0"_qba)
        + entry(3, title + '\0') + entry(4, languageData(0x804));
    QTest::newRow("whole") << whole << title << "index.html"_qba
                           << "toc.hhc"_qba << 0x804u;
    // Entry 9 has to be stepped over by its length, 22 bytes, for the language and the title
    // behind it to be found.
    QTest::newRow("entries in another order, unknown ones skipped")
        << systemVersion + entry(9, "HHA Version 4.74.8702\0"_qba) + entry(4, languageData(0x409))
            + entry(3, "Help\0"_qba)
        << "Help"_qba << QByteArray() << QByteArray() << 0x409u;
    // Here the entry's length alone ends the text.
    QTest::newRow("text without its zero byte")
        << systemVersion + entry(3, "Help"_qba) << "Help"_qba << QByteArray() << QByteArray() << 0u;
    QTest::newRow("text ends at its first zero byte")
        << systemVersion + entry(3, "He\0lp"_qba) << "He"_qba << QByteArray() << QByteArray() << 0u;
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << 0u;
    QTest::newRow("version only") << systemVersion << QByteArray() << QByteArray() << QByteArray() << 0u;
    QTest::newRow("version cut short") << systemVersion.left(2) << QByteArray() << QByteArray() << QByteArray()
                                       << 0u;
    // The last two bytes are a code without its length; the title read before them stays.
    QTest::newRow("entry header cut short") << systemVersion + entry(3, "Help\0"_qba) + "\x03\x00"_qba
                                            << "Help"_qba << QByteArray() << QByteArray() << 0u;
    // A length that runs past the end stops the reading; what came before stays.
    QTest::newRow("length past the end")
        << systemVersion + entry(2, "index.html\0"_qba) + entry(3, "Help"_qba, 0xFFFF) << QByteArray()
        << "index.html"_qba << QByteArray() << 0u;
    // Claims five bytes and has four. The entry is dropped whole, not shortened to what is there.
    QTest::newRow("length one past the end")
        << systemVersion + entry(3, "Help"_qba, 5) << QByteArray() << QByteArray() << QByteArray() << 0u;
    // The two bytes would be the low half of 0x804, yet a partial id is not used. Its length is
    // valid, so reading goes on to the title.
    QTest::newRow("language entry too short") << systemVersion + entry(4, "\x04\x08"_qba) + entry(3, "Help\0"_qba)
                                              << "Help"_qba << QByteArray() << QByteArray() << 0u;
    // Cut three bytes into the 11-byte title, so that entry's length runs past the end. The
    // language entry came after it and is lost too, hence 0 and not 0x804.
    QTest::newRow("whole file cut in the title")
        << whole.left(whole.indexOf(title) + 3) << QByteArray() << "index.html"_qba
        << "toc.hhc"_qba << 0u;
}

void ChmFileTest::systemData()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, defaultTopic);
    QFETCH(QByteArray, contentsFile);
    QFETCH(quint32, languageId);
    // The bytes sit in a buffer of their own size, so that a read past the
    // end shows under the address sanitizer.
    const std::unique_ptr<char[]> exact(new char[std::max<qsizetype>(bytes.size(), 1)]);
    std::copy(bytes.cbegin(), bytes.cend(), exact.get());
    // The view takes the length of the data, not of the buffer, which has one byte even for empty
    // input.
    const ChmFile::SystemData system = ChmFile::parseSystemData(QByteArrayView(exact.get(), bytes.size()));
    QCOMPARE(system.title, title);
    QCOMPARE(system.defaultTopic, defaultTopic);
    QCOMPARE(system.contentsFile, contentsFile);
    QCOMPARE(system.languageId, languageId);
}

// The four Chinese ids share their low ten bits (0x004), so the code page depends on the whole id
// and not on the language part alone.
void ChmFileTest::codePages_data()
{
    QTest::addColumn<quint32>("languageId");
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<QString>("text");

    QTest::newRow("Chinese (PRC)") << 0x804u << "GBK"_qba
                                   << "\xCA\xB9\xD3\xC3"_qba << QStringLiteral("使用");
    QTest::newRow("Chinese (Singapore)") << 0x1004u << "GBK"_qba
                                         << "\xCA\xB9\xD3\xC3"_qba << QStringLiteral("使用");
    // The same two characters as in the GBK rows, stored as other bytes; a mix-up of the two code
    // pages would show in the text.
    QTest::newRow("Chinese (Taiwan)") << 0x404u << "Big5"_qba
                                      << "\xA8\xCF\xA5\xCE"_qba << QStringLiteral("使用");
    QTest::newRow("Chinese (Hong Kong)") << 0xC04u << "Big5"_qba
                                         << "\xA8\xCF\xA5\xCE"_qba << QStringLiteral("使用");
    QTest::newRow("Japanese") << 0x411u << "Shift_JIS"_qba
                              << "\x8E\x67\x97\x70"_qba << QStringLiteral("使用");
    QTest::newRow("Korean") << 0x412u << "windows-949"_qba
                            << "\xBB\xE7\xBF\xEB"_qba << QStringLiteral("사용");
    QTest::newRow("Russian") << 0x419u << "windows-1251"_qba
                             << "\xD1\xEF\xF0\xE0\xE2\xEA\xE0"_qba << QStringLiteral("Справка");
    // 0xB9 is ą in windows-1250 but ¹ in windows-1252, so the sample tells the two apart.
    QTest::newRow("Polish") << 0x415u << "windows-1250"_qba
                            << "Pomoc \xB9"_qba << QStringLiteral("Pomoc ą");
    // 0x80 is the euro sign in windows-1252 and a control character in Latin-1.
    QTest::newRow("English (US)") << 0x409u << "windows-1252"_qba
                                  << "Help \x80"_qba << QStringLiteral("Help €");
    // 0 is what parseSystemData() leaves when there is no usable language entry.
    QTest::newRow("none given") << 0u << "windows-1252"_qba
                                << "Help"_qba << QStringLiteral("Help");
}

void ChmFileTest::codePages()
{
    QFETCH(quint32, languageId);
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, sample);
    QFETCH(QString, text);
    QCOMPARE(QByteArray(ChmFile::codePageOfLanguage(languageId)), codePage);
    // The name must be one the converter knows, or titles come out empty.
    QStringDecoder decoder(codePage.constData());
    QVERIFY(decoder.isValid());
    // Decoding the sample shows that the name stands for the right code page, not merely for one
    // the converter accepts.
    QCOMPARE(decoder.decode(sample), text);
}

QTEST_GUILESS_MAIN(ChmFileTest)
#include "ChmFileTest.moc"
