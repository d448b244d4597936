// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a word file or the About file never fails loudly, but the files
// log says why it gave nothing.
#include "platform/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class FilesTest : public QObject {
    Q_OBJECT
private slots:
    void readsWholeFile();
    void failuresGiveNoBytes_data();
    void failuresGiveNoBytes();
    void programFolderHoldsTheProgram();
};

void FilesTest::readsWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("单字.txt"));
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    QCOMPARE(readWholeFile(path), bytes);
}

void FilesTest::failuresGiveNoBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged"); // empty: nothing went wrong
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("No such file");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("a folder");
    QTest::newRow("unreadable") << QStringLiteral("unreadable") << QStringLiteral("Permission denied");
    QTest::newRow("empty") << QStringLiteral("empty") << QString();
}

void FilesTest::failuresGiveNoBytes()
{
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("file")));
    } else if (kind != QLatin1String("missing")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("unreadable"))
            file.write("secret");
        file.close();
        if (kind == QLatin1String("unreadable")) {
            QFile::setPermissions(path, QFileDevice::Permissions());
            if (geteuid() == 0)
                QSKIP("root reads files without read permission");
        }
    }
    const LogCapture log;
    QCOMPARE(readWholeFile(path), std::string());
    const QStringList lines = log.of("jianwufeihua.files");
    if (logged.isEmpty()) {
        QCOMPARE(lines, QStringList());
        return;
    }
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(path) && lines[0].contains(logged), qPrintable(lines[0]));
}

void FilesTest::programFolderHoldsTheProgram()
{
    QVERIFY(QFile::exists(programFolder() + QStringLiteral("/files_test")));
}

QTEST_APPLESS_MAIN(FilesTest)
#include "FilesTest.moc"
