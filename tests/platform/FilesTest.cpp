// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a word file or the About file: only regular files, at most a cap,
// never blocking and never failing loudly, but the files log says why it
// gave nothing.
#include "platform/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks that readWholeFile() gives the bytes of a regular file up to maximumFileBytes and an
// empty string for the other kinds of thing a path can name, and that programFolder() is where the
// test binary lies. The reading cases build their file in a fresh temporary folder. kindsOfFile()
// reads it twice: first through readInChild(), where a read that hangs can be killed, and then in
// this process, where LogCapture sees the message. That order matters, since a blocking read in
// this process would stop the whole run.
class FilesTest : public QObject {
    Q_OBJECT
private slots:
    void readsWholeFile();
    void kindsOfFile_data();
    void kindsOfFile();
    void readsAtMostTheCap();
    void programFolderHoldsTheProgram();
};

namespace {

// A read that blocks or never ends shows as no answer within this time.
constexpr int childTimeoutMs = 5000;

// The QFile closes when the function returns, which flushes the bytes, so a read that follows sees
// all of them.
void writeFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// readWholeFile(path) in a child process that is killed if it has not
// answered in time: a read that blocks or eats memory for ever cannot take
// the test with it. No answer gives nullopt.
std::optional<std::string> readInChild(const QString& path)
{
    // The child writes the bytes into channel[1] and the parent reads them from channel[0]; the
    // exit status says whether the child passed on everything.
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    // The child leaves through _exit(), which skips the exit handlers and buffered output it
    // inherited, so nothing of the test's own is run or printed twice.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string bytes = readWholeFile(path);
        std::size_t sent = 0;
        // One write() may take fewer bytes than offered, so the loop goes on from where the last
        // one stopped.
        while (sent < bytes.size()) {
            const ssize_t n = ::write(channel[1], bytes.data() + sent, bytes.size() - sent);
            if (n <= 0)
                ::_exit(1);
            sent += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent has closed its own write end by now. With that still open, read() would never
    // report the end, and a child that had finished would look like one that hangs.
    std::string answer;
    bool ended = false;
    QElapsedTimer clock;
    clock.start();
    while (!ended && clock.elapsed() < childTimeoutMs) {
        // Waits at most 50 ms at a time, so that the clock is looked at again even when the child
        // sends nothing.
        pollfd ready { channel[0], POLLIN, 0 };
        if (::poll(&ready, 1, 50) <= 0)
            continue;
        char chunk[4096];
        // Zero bytes mean that the child's end is closed, so the answer is complete. A read
        // interrupted by a signal is tried again.
        const ssize_t n = ::read(channel[0], chunk, sizeof chunk);
        if (n > 0)
            answer.append(chunk, std::size_t(n));
        else
            ended = n == 0 || errno != EINTR;
    }
    ::close(channel[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    // The child is waited for in either case, killed or not, so that it does not stay behind as a
    // zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that was ended by a signal or could not write everything gives no answer, even if
    // some bytes came through.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

} // namespace

void FilesTest::readsWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("单字.txt"));
    // Multiplying by 7, an odd number, runs through all 256 byte values before repeating: 0, 7, 14
    // and so on, with index 37 giving 259, which is 3. Zero bytes and line ends are among them, so
    // a read that treats the file as text would show.
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    writeFile(path, bytes);
    QCOMPARE(readWholeFile(path), bytes);
}

// A link counts as what it points to: one to a regular file is read, one to /dev/zero is reported
// as a device, and one that points nowhere as missing.
void FilesTest::kindsOfFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("logged"); // empty: nothing went wrong
    const std::string words = "\xD6\xD0\xCE\xC4"; // 中文 in GBK
    const QString none;
    QTest::newRow("regular file") << QStringLiteral("regular") << words << none;
    QTest::newRow("link to a regular file") << QStringLiteral("link") << words << none;
    QTest::newRow("empty") << QStringLiteral("empty") << std::string() << none;
    QTest::newRow("missing") << QStringLiteral("missing") << std::string() << QStringLiteral("No such file");
    QTest::newRow("dangling link") << QStringLiteral("dangling") << std::string()
                                   << QStringLiteral("No such file");
    QTest::newRow("a folder") << QStringLiteral("folder") << std::string() << QStringLiteral("a folder");
    QTest::newRow("unreadable") << QStringLiteral("unreadable") << std::string()
                                << QStringLiteral("Permission denied");
    QTest::newRow("FIFO without a writer") << QStringLiteral("fifo") << std::string() << QStringLiteral("a FIFO");
    QTest::newRow("FIFO with a writer")
        << QStringLiteral("fifo with writer") << std::string() << QStringLiteral("a FIFO");
    QTest::newRow("link to /dev/zero") << QStringLiteral("/dev/zero") << std::string()
                                       << QStringLiteral("a device");
    QTest::newRow("link to /dev/urandom")
        << QStringLiteral("/dev/urandom") << std::string() << QStringLiteral("a device");
}

void FilesTest::kindsOfFile()
{
    QFETCH(QString, kind);
    QFETCH(std::string, bytes);
    QFETCH(QString, logged);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("单字.txt"));
    const QString target = dir.filePath(QStringLiteral("我的单字.txt"));
    int writer = -1;
    if (kind == QLatin1String("regular") || kind == QLatin1String("empty")) {
        writeFile(path, bytes);
    } else if (kind == QLatin1String("link")) {
        writeFile(target, bytes);
        QVERIFY(QFile::link(target, path));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(target, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("单字.txt")));
    } else if (kind == QLatin1String("unreadable")) {
        // Not empty, so that a read that got through would show in the bytes and not pass for a
        // refused one.
        writeFile(path, "secret");
        QFile::setPermissions(path, QFileDevice::Permissions());
        if (geteuid() == 0)
            QSKIP("root reads files without read permission");
    } else if (kind.startsWith(QLatin1String("fifo"))) {
        // Opening a FIFO for reading in the ordinary way waits until a writer comes, which is the
        // hang that the row without a writer looks for.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == QLatin1String("fifo with writer")) {
            // Opened for reading and writing, so it neither blocks nor ends.
            writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(writer >= 0);
            // Two bytes lie ready, so a reader that took the FIFO for a file would return them and
            // then wait for more, as the writer stays open.
            QCOMPARE(::write(writer, "\xD6\xD0", 2), ssize_t(2));
        }
    } else if (kind.startsWith(QLatin1String("/dev/"))) {
        QVERIFY(QFile::link(kind, path));
    }
    const std::optional<std::string> read = readInChild(path);
    QVERIFY2(read.has_value(), "the read blocked or did not end");
    QCOMPARE(*read, bytes);
    // Safe in this process now that the child came back: what the log says.
    const LogCapture log;
    readWholeFile(path);
    // Closed only after both reads, so that the FIFO has its writer during each of them.
    if (writer >= 0)
        ::close(writer);
    const QStringList lines = log.of("jianwufeihua.files");
    if (logged.isEmpty()) {
        QCOMPARE(lines, QStringList());
        return;
    }
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(path) && lines[0].contains(logged), qPrintable(lines[0]));
}

void FilesTest::readsAtMostTheCap()
{
    // A sparse file a little over the cap, marked on both sides of it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("单字.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Seeking past the end and writing there leaves a hole that reads as zero bytes. With a cap of
    // 100 the "a" would lie at offset 99, the last byte inside it, and "beyond" at 100 to 105.
    QVERIFY(file.seek(qint64(maximumFileBytes) - 1));
    file.write("a");
    file.write("beyond");
    file.close();
    const LogCapture log;
    const std::string bytes = readWholeFile(path);
    QCOMPARE(bytes.size(), maximumFileBytes);
    // Together with the size this shows that the cut is exact: one byte less would end in a zero
    // byte, one more in "b".
    QCOMPARE(bytes.back(), 'a');
    const QStringList lines = log.of("jianwufeihua.files");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QStringLiteral("the rest is ignored")), qPrintable(lines[0]));
}

void FilesTest::programFolderHoldsTheProgram()
{
    // Looks for the test binary by its file name, so the build target has to keep the name
    // files_test.
    QVERIFY(QFile::exists(programFolder() + QStringLiteral("/files_test")));
}

// No QCoreApplication is made, so both functions are shown to work without one.
QTEST_APPLESS_MAIN(FilesTest)
#include "FilesTest.moc"
