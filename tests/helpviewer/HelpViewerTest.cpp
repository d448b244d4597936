// SPDX-License-Identifier: GPL-3.0-or-later
// The built help viewer on a real X server: its window bears the help
// file's own title, by which the trainer knows it; a file it cannot read
// gives a message and exit code 1.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString viewer = QStringLiteral(JW_BINARY_DIR "/jianwufeihua-help");
const QString helpFile = QStringLiteral(JW_BINARY_DIR "/help.chm");
constexpr int windowWaitMs = 15000;
constexpr int pollMs = 100;
constexpr int exitWaitMs = 10000;

// Runs a command and gives its standard output, trimmed.
QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first window whose whole title is title, or an empty id once the wait is over.
QString waitForWindow(const QString& title, QProcess& owner)
{
    const QString exact = u'^' + QRegularExpression::escape(title) + u'$';
    for (QDeadlineTimer deadline(windowWaitMs); !deadline.hasExpired(); QTest::qWait(pollMs)) {
        const QString ids = output(
            QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), exact });
        if (!ids.isEmpty())
            return ids.section(u'\n', 0, 0);
        if (owner.state() == QProcess::NotRunning)
            break;
    }
    return {};
}

// The window's _NET_WM_NAME as the window manager reads it, in UTF-8.
QString netWmName(const QString& window)
{
    const QString line
        = output(QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME") });
    const QString prefix = QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"");
    if (!line.startsWith(prefix) || !line.endsWith(u'"'))
        return QStringLiteral("unreadable: ") + line;
    return line.mid(prefix.size(), line.size() - prefix.size() - 1);
}

} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowTitle_data();
    void windowTitle();
    void withoutFileName();
};

void HelpViewerTest::initTestCase()
{
    QVERIFY2(QFile::exists(viewer), "build jianwufeihua-help first");
    QVERIFY2(QFile::exists(helpFile), "the build copies help.chm beside the viewer");
}

void HelpViewerTest::windowTitle_data()
{
    QTest::addColumn<QString>("file"); // what to open; a name under a scratch folder for the broken ones
    QTest::addColumn<QByteArray>("contents"); // bytes written there first, if any
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("closeKeys");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("help file") << helpFile << QByteArray() << QStringLiteral("使 用 说 明")
                               << QStringLiteral("alt+F4") << 0;
    QTest::newRow("missing file") << QStringLiteral("missing.chm") << QByteArray() << QStringLiteral("帮助")
                                  << QStringLiteral("Return") << 1;
    QTest::newRow("not a help file") << QStringLiteral("text.chm") << QByteArray("使 用 说 明\r\n")
                                     << QStringLiteral("帮助") << QStringLiteral("Return") << 1;
    QTest::newRow("damaged help file") << QStringLiteral("cut.chm") << QByteArray("ITSF\x03\x00\x00\x00", 8)
                                       << QStringLiteral("帮助") << QStringLiteral("Return") << 1;
}

void HelpViewerTest::windowTitle()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QString, title);
    QFETCH(QString, closeKeys);
    QFETCH(int, exitCode);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString path = file.startsWith(u'/') ? file : scratch.filePath(file);
    if (!contents.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(viewer, { path });
    QVERIFY(process.waitForStarted());
    const QString window = waitForWindow(title, process);
    if (window.isEmpty()) {
        process.kill();
        process.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("no window titled \"%1\" came up").arg(title)));
    }
    QCOMPARE(netWmName(window), title);

    // Close it as a learner would: the window manager's close key, or OK.
    output(QStringLiteral("xdotool"), { QStringLiteral("windowactivate"), QStringLiteral("--sync"), window });
    output(QStringLiteral("xdotool"), { QStringLiteral("key"), closeKeys });
    if (!process.waitForFinished(exitWaitMs)) {
        process.kill();
        process.waitForFinished();
        QFAIL("the viewer did not end when its window was closed");
    }
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
}

void HelpViewerTest::withoutFileName()
{
    QProcess process;
    process.start(viewer, {});
    QVERIFY(process.waitForFinished(exitWaitMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("usage: jianwufeihua-help FILE.chm"));
}

QTEST_GUILESS_MAIN(HelpViewerTest)
#include "HelpViewerTest.moc"
