// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that keeps one trainer a user and display.
#include "platform/InstanceLock.h"
#include "tests/support/LeftOverLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Makes several InstanceLock objects in one process to play a running trainer and a later start.
// An object holds its lock for as long as it lives, so the order in which a case makes and
// destroys them decides who is the holder. Qt Test calls init() before each case and each data
// row, which gives every one a fresh private folder with no lock file in it.
// whatIsLeftIsReplaced() then plants something at the lock's path before the first lock is made,
// and noLockOutsideAPrivateFolder() passes folders that are not fit for a lock.
class InstanceLockTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void oneHolderADisplay_data();
    void oneHolderADisplay();
    void releasedWhenTheHolderEnds();
    void whatIsLeftIsReplaced_data();
    void whatIsLeftIsReplaced();
    void noLockOutsideAPrivateFolder_data();
    void noLockOutsideAPrivateFolder();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void InstanceLockTest::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder with
    // what the last row left there.
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    // Owner only, stated outright because the lock depends on it: the "shared" row further down
    // shows that a folder others may write to gets no lock file.
    QVERIFY(QFile::setPermissions(m_runtime->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

// The screen after the dot does not count, so :0 and :0.1 share a lock. The display number counts
// as a whole: :1 is not taken for the beginning of :10.
void InstanceLockTest::oneHolderADisplay_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("sameDisplay");
    QTest::newRow("the same display") << QStringLiteral(":0") << QStringLiteral(":0") << true;
    QTest::newRow("another screen of it") << QStringLiteral(":0") << QStringLiteral(":0.1") << true;
    QTest::newRow("another display") << QStringLiteral(":0") << QStringLiteral(":1") << false;
    QTest::newRow("display :1 is not :10") << QStringLiteral(":1") << QStringLiteral(":10") << false;
}

void InstanceLockTest::oneHolderADisplay()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, sameDisplay);
    // Named, so that it lives to the end of the case; a temporary would give up the lock at once.
    const InstanceLock running(first, m_runtime->path());
    QVERIFY(!running.heldElsewhere());

    const InstanceLock started(second, m_runtime->path());

    QCOMPARE(started.heldElsewhere(), sameDisplay);
    // Both locks live in this process, so the holder found is the test itself. A start that got
    // the lock reports 0.
    QCOMPARE(started.holder(), sameDisplay ? QCoreApplication::applicationPid() : 0);
}

void InstanceLockTest::releasedWhenTheHolderEnds()
{
    auto running = std::make_unique<InstanceLock>(QStringLiteral(":0"), m_runtime->path());
    QVERIFY(!running->heldElsewhere());
    running.reset();

    const InstanceLock started(QStringLiteral(":0"), m_runtime->path());
    QVERIFY(!started.heldElsewhere());
}

void InstanceLockTest::whatIsLeftIsReplaced_data()
{
    QTest::addColumn<QString>("left");
    // A crashed trainer leaves its lock file behind, naming a process that
    // no longer runs; a crash between making the file and writing it leaves
    // it empty.
    QTest::newRow("the lock of an ended run") << QStringLiteral("ended");
    QTest::newRow("an empty file") << QStringLiteral("empty");
    QTest::newRow("garbage") << QStringLiteral("garbage");
    // The process id is alive here, but that alone does not make it a holder, since the system
    // hands out ids again after a process ends.
    QTest::newRow("a process running another program") << QStringLiteral("other program");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("a dangling symbolic link") << QStringLiteral("dangling link");
    QTest::newRow("a link to a file elsewhere") << QStringLiteral("link");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
}

void InstanceLockTest::whatIsLeftIsReplaced()
{
    QFETCH(QString, left);
    // The name comes from InstanceLock itself, so that what is planted lies exactly where the lock
    // will look.
    const QString path = QDir(m_runtime->path()).filePath(InstanceLock::fileName(QStringLiteral(":0")));
    const QString elsewhere = QDir(m_runtime->path()).filePath(QStringLiteral("elsewhere"));
    const QByteArray elsewhereText = "a file of the learner's\n";
    // Declared outside the branch, so that the process is still running when the locks are made.
    QProcess other;
    const auto write = [&](const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A start that blocks opening the FIFO is let go by the watch and then
    // fails, instead of hanging here.
    OpenWatch watch(m_runtime->path());
    if (left == QLatin1String("ended")) {
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        QVERIFY(ended.waitForStarted());
        // Read while the process is still known to QProcess: once it has finished, processId()
        // gives 0.
        const qint64 endedPid = ended.processId();
        QVERIFY(endedPid > 0);
        QVERIFY(ended.waitForFinished());
        // One line each for the process id, the program and the machine. The last two match this
        // run, so only the ended process marks the file as left over.
        write(QByteArray::number(endedPid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
              + QSysInfo::machineHostName().toUtf8() + '\n');
    } else if (left == QLatin1String("other program")) {
        other.start(QStringLiteral("sleep"), { QStringLiteral("30") });
        QVERIFY(other.waitForStarted());
        // The file gives this program's name for a process that in truth runs sleep, so what is
        // written there is not enough to name a holder.
        write(QByteArray::number(other.processId()) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n');
    } else if (left == QLatin1String("link")) {
        QFile target(elsewhere);
        QVERIFY(target.open(QIODevice::WriteOnly));
        // The target gets its text before the link is made, so that writing through the link
        // instead of replacing it would show at the end.
        target.write(elsewhereText);
        target.close();
        QVERIFY(QFile::link(elsewhere, path));
    } else {
        QVERIFY(makeLeftOverLock(left, path, watch));
    }

    const InstanceLock started(QStringLiteral(":0"), m_runtime->path());

    QVERIFY(!started.heldElsewhere());
    QVERIFY2(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink(), "the lock is a file of its own now");
    // It holds the lock now: a later start finds it.
    const InstanceLock later(QStringLiteral(":0"), m_runtime->path());
    QVERIFY(later.heldElsewhere());
    QCOMPARE(later.holder(), QCoreApplication::applicationPid());
    // Only the link may have been replaced; the file it pointed to keeps its text.
    if (left == QLatin1String("link")) {
        QFile target(elsewhere);
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), elsewhereText);
    }
    // Only the "other program" row has started this process. If a check returns earlier, the
    // destructor of QProcess ends it.
    if (other.state() != QProcess::NotRunning) {
        other.kill();
        other.waitForFinished();
    }
}

void InstanceLockTest::noLockOutsideAPrivateFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("no runtime folder set") << QString();
    QTest::newRow("a folder that is not there") << QStringLiteral("missing");
    QTest::newRow("a folder others may write to") << QStringLiteral("shared");
}

void InstanceLockTest::noLockOutsideAPrivateFolder()
{
    QFETCH(QString, folder);
    // Stays null in the row without a runtime folder.
    QString path;
    if (folder == QLatin1String("missing")) {
        path = QDir(m_runtime->path()).filePath(folder);
    } else if (folder == QLatin1String("shared")) {
        path = QDir(m_runtime->path()).filePath(folder);
        QVERIFY(QDir().mkdir(path));
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOther));
    }

    // Two locks for one display, and neither reports the other: where no lock can be kept, a start
    // goes ahead and is not refused.
    const InstanceLock running(QStringLiteral(":0"), path);
    const InstanceLock started(QStringLiteral(":0"), path);

    QVERIFY(!running.heldElsewhere());
    QVERIFY(!started.heldElsewhere());
    // QDir takes an empty path for the current folder, so without this condition the check would
    // look there.
    if (!path.isEmpty())
        QVERIFY(!QFile::exists(QDir(path).filePath(InstanceLock::fileName(QStringLiteral(":0")))));
}

// The QCoreApplication made here supplies the default applicationName() that the planted lock
// files carry.
QTEST_GUILESS_MAIN(InstanceLockTest)
#include "InstanceLockTest.moc"
