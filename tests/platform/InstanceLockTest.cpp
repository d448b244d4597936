// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that keeps one trainer a user and display.
#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class InstanceLockTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void oneHolderADisplay_data();
    void oneHolderADisplay();
    void releasedWhenTheHolderEnds();
    void lockOfAnEndedRunIsTakenOver();
    void noLockOutsideAPrivateFolder_data();
    void noLockOutsideAPrivateFolder();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void InstanceLockTest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QVERIFY(QFile::setPermissions(m_runtime->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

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
    const InstanceLock running(first, m_runtime->path());
    QVERIFY(!running.heldElsewhere());

    const InstanceLock started(second, m_runtime->path());

    QCOMPARE(started.heldElsewhere(), sameDisplay);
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

// A crashed trainer leaves its lock file behind, naming a process that no
// longer runs: the next start takes it over.
void InstanceLockTest::lockOfAnEndedRunIsTakenOver()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForFinished());
    const qint64 endedPid = ended.processId();
    QFile leftOver(QDir(m_runtime->path()).filePath(InstanceLock::fileName(QStringLiteral(":0"))));
    QVERIFY(leftOver.open(QIODevice::WriteOnly));
    leftOver.write(QByteArray::number(endedPid ? endedPid : 999999) + '\n'
                   + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8()
                   + '\n');
    leftOver.close();

    const InstanceLock started(QStringLiteral(":0"), m_runtime->path());

    QVERIFY(!started.heldElsewhere());
    // It holds the lock now: a later start finds it.
    const InstanceLock later(QStringLiteral(":0"), m_runtime->path());
    QVERIFY(later.heldElsewhere());
    QCOMPARE(later.holder(), QCoreApplication::applicationPid());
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
    QString path;
    if (folder == QLatin1String("missing")) {
        path = QDir(m_runtime->path()).filePath(folder);
    } else if (folder == QLatin1String("shared")) {
        path = QDir(m_runtime->path()).filePath(folder);
        QVERIFY(QDir().mkdir(path));
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOther));
    }

    const InstanceLock running(QStringLiteral(":0"), path);
    const InstanceLock started(QStringLiteral(":0"), path);

    QVERIFY(!running.heldElsewhere());
    QVERIFY(!started.heldElsewhere());
    if (!path.isEmpty())
        QVERIFY(!QFile::exists(QDir(path).filePath(InstanceLock::fileName(QStringLiteral(":0")))));
}

QTEST_GUILESS_MAIN(InstanceLockTest)
#include "InstanceLockTest.moc"
