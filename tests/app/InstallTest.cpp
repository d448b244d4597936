// SPDX-License-Identifier: GPL-3.0-or-later
// `cmake --install` of the build tree into a fresh prefix: the programs and
// their data land together in one folder, the launcher on bin/ starts the
// trainer there, and the desktop entry and metainfo are valid and point at
// what was installed.
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <unistd.h>

namespace {

// Runs the real install step once, in initTestCase(), and then examines the resulting tree in
// m_prefix from several sides. The tests reach it through installed(), which turns a path relative
// to the prefix into a full one. If the install fails, Qt Test runs none of the other tests, so
// they can take the tree for granted. The helpers read desktop and XML files and return an empty
// string for what they can't find, which the calling test must reject. The JW_ macros have to be
// string literals supplied by the build.
constexpr auto programFolder = "lib/jianwufeihua";
constexpr auto launcher = "bin/jianwufeihua";
constexpr auto desktopEntry = "share/applications/jianwufeihua.desktop";
constexpr auto metainfo = "share/metainfo/io.github.jianwufeihua.metainfo.xml";
constexpr int installWaitMs = 120000;
constexpr int validatorWaitMs = 30000;
constexpr int startWaitMs = 15000;
// Waited out in full when the test passes, so raising it slows each good run.
constexpr int keepsRunningMs = 1500;
// May be spent twice, once after terminate() and again after kill().
constexpr int exitWaitMs = 10000;

// The entries of one folder, by name, recursively: relative path to bytes.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    // A QMap keeps its keys sorted, so two trees can be compared by their key lists whatever order
    // the disk returns them in.
    QMap<QString, QByteArray> files;
    // Folders themselves get no entry, so an empty folder that is missing goes unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that can't be opened gets no entry; on the installed side it then counts as
        // missing.
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

// The value of key in the [Desktop Entry] group of a desktop file.
QString desktopValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The '=' belongs to the match: looking for Name must not stop at a translated line such as
    // Name[zh_CN]=.
    const QString prefix = key + u'=';
    // Group headers are not looked at and the first match wins, so the [Desktop Entry] group has
    // to come first in the file.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}

// The text of the first element called name whose attribute has the value given (any, if empty).
QString xmlText(const QString& path, const QString& name, const QString& attribute = {}, const QString& value = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    // atEnd() also turns true on a parse error, so a malformed file ends the loop and gives an
    // empty string.
    while (!xml.atEnd()) {
        // The attribute is compared by its qualified name, prefix included, which is why callers
        // can pass "xml:lang".
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name
            && (attribute.isEmpty() || xml.attributes().value(attribute) == value))
            return xml.readElementText().trimmed();
    }
    return {};
}

// The version attribute of the first <release>, the newest by AppStream's rules.
QString newestRelease(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // The version is an attribute of the element, not its text, so xmlText() can't fetch it.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("release"))
            return xml.attributes().value(QLatin1String("version")).toString();
    }
    return {};
}

// Where a symbolic link points, as written in the link.
QString linkText(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    char target[4096];
    // QFileInfo would give the target as an absolute path and hide whether the link is relative.
    // readlink() adds no terminating zero, so the length it returns sets the end of the name; it
    // is negative if the path is no link.
    const ssize_t length = ::readlink(name.constData(), target, sizeof target);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(target, static_cast<int>(length)));
}

// The current folder of a running process.
QString workingFolderOf(qint64 pid) { return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget(); }

} // namespace

class InstallTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void programsAreExecutable_data();
    void programsAreExecutable();
    void dataFilesMatchTheSource_data();
    void dataFilesMatchTheSource();
    void launcherIsARelativeLinkToTheTrainer();
    void iconsHaveTheirSizes_data();
    void iconsHaveTheirSizes();
    void desktopFilesValidate_data();
    void desktopFilesValidate();
    void desktopFilesPointAtInstalledFiles_data();
    void desktopFilesPointAtInstalledFiles();
    void metainfoNamesThisVersion();
    void metainfoSpeaksChinese_data();
    void metainfoSpeaksChinese();
    void softwareSearchFindsTheTrainer_data();
    void softwareSearchFindsTheTrainer();
    void launcherStartsTheTrainerInItsFolder();

private:
    QString installed(const QString& relative) const { return QDir(m_prefix.path()).filePath(relative); }

    // Removes the installed tree when the test object goes, so a process started from it must have
    // ended by then.
    QTemporaryDir m_prefix;
};

void InstallTest::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    QProcess install;
    // Errors and normal output land in one log, which becomes the failure message.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(JW_CMAKE_COMMAND),
                  { QStringLiteral("--install"), QStringLiteral(JW_BINARY_DIR), QStringLiteral("--prefix"),
                    m_prefix.path() });
    QVERIFY(install.waitForFinished(installWaitMs));
    const QByteArray log = install.readAll();
    // The exit code means nothing after a crash, so the exit status is asked first.
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, log.constData());
}

void InstallTest::programsAreExecutable_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("trainer") << QStringLiteral("lib/jianwufeihua/jianwufeihua");
    QTest::newRow("help viewer") << QStringLiteral("lib/jianwufeihua/jianwufeihua-help");
    QTest::newRow("launcher") << QString::fromLatin1(launcher);
}

void InstallTest::programsAreExecutable()
{
    QFETCH(QString, path);
    // QFileInfo follows links: for the launcher both checks concern the program it leads to, and a
    // dangling link fails isFile().
    const QFileInfo program(installed(path));
    QVERIFY2(program.isFile(), qPrintable(path));
    QVERIFY2(program.isExecutable(), qPrintable(path));
}

void InstallTest::dataFilesMatchTheSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("word files and About text")
        << QStringLiteral("内容") << QStringLiteral("lib/jianwufeihua/内容");
    QTest::newRow("help file") << QStringLiteral("help/help.chm") << QStringLiteral("lib/jianwufeihua/help.chm");
    QTest::newRow("icons") << QStringLiteral("packaging/icons/hicolor") << QStringLiteral("share/icons/hicolor");
}

void InstallTest::dataFilesMatchTheSource()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    const QFileInfo from(QDir(QStringLiteral(JW_SOURCE_DIR)).filePath(source));
    const QFileInfo to(installed(target));
    // A row names either a folder, compared as a whole tree, or a single file.
    if (from.isDir()) {
        const auto expected = filesUnder(from.filePath());
        // Without this, an empty or misspelt source folder would match an equally empty installed
        // one.
        QVERIFY(!expected.isEmpty());
        const auto got = filesUnder(to.filePath());
        // Equal key lists rule out both a file left behind and one installed in excess.
        QCOMPARE(got.keys(), expected.keys());
        // Contents are compared inside QVERIFY2 so that a failure names the file.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(got.value(it.key()) == it.value(), qPrintable(it.key()));
    } else {
        QFile a(from.filePath());
        QFile b(to.filePath());
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY2(b.open(QIODevice::ReadOnly), qPrintable(target));
        QVERIFY(a.readAll() == b.readAll());
    }
}

// A link into the temporary prefix would break once the tree is packaged and
// unpacked elsewhere; only a relative one survives.
void InstallTest::launcherIsARelativeLinkToTheTrainer()
{
    const QString link = installed(QString::fromLatin1(launcher));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY2(QDir::isRelativePath(linkText(link)), qPrintable(linkText(link)));
    // Both sides are made canonical because the temporary folder may itself lie behind a link. A
    // dangling launcher gives an empty path, which differs from that of the installed program.
    QCOMPARE(QFileInfo(link).canonicalFilePath(),
             QFileInfo(installed(QStringLiteral("lib/jianwufeihua/jianwufeihua"))).canonicalFilePath());
}

void InstallTest::iconsHaveTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (const int size : { 16, 32, 48, 64, 128, 256 })
        QTest::addRow("%dx%d", size, size) << size;
}

void InstallTest::iconsHaveTheirSizes()
{
    QFETCH(int, size);
    // One arg() call fills both places: 48 gives share/icons/hicolor/48x48/apps/jianwufeihua.png.
    const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/jianwufeihua.png").arg(size));
    const QImage icon(path);
    // The image is null if the file is missing or can't be decoded; the size check alone wouldn't
    // say which file.
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
}

void InstallTest::desktopFilesValidate_data()
{
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate") << QStringList()
                                   << QString::fromLatin1(desktopEntry);
    // Pedantic mode reports minor issues too; --no-net keeps the result independent of a
    // connection.
    QTest::newRow("metainfo") << QStringLiteral("appstreamcli")
                              << QStringList { QStringLiteral("validate"), QStringLiteral("--pedantic"),
                                               QStringLiteral("--no-net") }
                              << QString::fromLatin1(metainfo);
}

void InstallTest::desktopFilesValidate()
{
    QFETCH(QString, validator);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const QString program = QStandardPaths::findExecutable(validator);
    // A missing validator fails the test instead of skipping it, so the check can't drop out
    // unnoticed.
    QVERIFY2(!program.isEmpty(),
             qPrintable(validator + QStringLiteral(" is missing: tools/packages.sh install test")));
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(program, arguments << installed(file));
    QVERIFY(check.waitForFinished(validatorWaitMs));
    const QByteArray report = check.readAll();
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, report.constData());
    if (validator == QLatin1String("desktop-file-validate"))
        QVERIFY2(report.trimmed().isEmpty(), report.constData()); // it passes warnings with exit code 0
}

void InstallTest::desktopFilesPointAtInstalledFiles_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("pattern");
    // These rows are read from the installed files, which works because Qt Test calls data
    // functions after initTestCase(). A missing key gives an empty value here and fails in the
    // test itself.
    const QString entry = installed(QString::fromLatin1(desktopEntry));
    const QString info = installed(QString::fromLatin1(metainfo));
    QTest::newRow("desktop Exec is the launcher")
        << desktopValue(entry, QStringLiteral("Exec")) << QStringLiteral("bin/%1");
    QTest::newRow("desktop Icon is installed") << desktopValue(entry, QStringLiteral("Icon"))
                                               << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg");
    QTest::newRow("metainfo launchable is the desktop entry")
        << xmlText(info, QStringLiteral("launchable"), QStringLiteral("type"), QStringLiteral("desktop-id"))
        << QStringLiteral("share/applications/%1");
    QTest::newRow("metainfo file is named after its id")
        << xmlText(info, QStringLiteral("id")) << QStringLiteral("share/metainfo/%1.metainfo.xml");
}

void InstallTest::desktopFilesPointAtInstalledFiles()
{
    QFETCH(QString, named);
    QFETCH(QString, pattern);
    // Needed before the existence check: an empty name would turn "bin/%1" into "bin/", a folder
    // that exists.
    QVERIFY(!named.isEmpty());
    // A bare name is demanded, with no path and no arguments, so it is looked up wherever the tree
    // ends up and fits into the pattern as it is.
    QVERIFY2(!named.contains(u'/') && !named.contains(u' '), qPrintable(named));
    // For example, the id io.github.jianwufeihua leads to
    // share/metainfo/io.github.jianwufeihua.metainfo.xml, the very file it was read from.
    QVERIFY2(QFileInfo::exists(installed(pattern.arg(named))), qPrintable(pattern.arg(named)));
}

// Software centres show the newest release; a version bump must reach it.
void InstallTest::metainfoNamesThisVersion()
{
    QCOMPARE(newestRelease(installed(QString::fromLatin1(metainfo))), QStringLiteral(JW_VERSION));
}

// A software centre on a Chinese desktop shows the name, summary, description
// and keywords in Chinese: each has its zh_CN text.
void InstallTest::metainfoSpeaksChinese_data()
{
    QTest::addColumn<QString>("element");
    // For each tag the first zh_CN element is examined, so later paragraphs or list items are not
    // covered by their row.
    for (const char* element : { "name", "summary", "p", "li", "keyword" })
        QTest::newRow(element) << QString::fromLatin1(element);
}

void InstallTest::metainfoSpeaksChinese()
{
    QFETCH(QString, element);
    const QString text = xmlText(installed(QString::fromLatin1(metainfo)), element, QStringLiteral("xml:lang"),
                                 QStringLiteral("zh_CN"));
    QVERIFY2(!text.isEmpty(), qPrintable(element));
    // Catches an English text merely labelled zh_CN: at least one Chinese character must be in it.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(text));
}

void InstallTest::softwareSearchFindsTheTrainer_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("word");
    QTest::newRow("打字 on a Chinese desktop") << QStringLiteral("zh_CN") << QStringLiteral("打字");
    QTest::newRow("拼音 on a Chinese desktop") << QStringLiteral("zh_CN") << QStringLiteral("拼音");
    QTest::newRow("typing on an English desktop") << QStringLiteral("en") << QStringLiteral("typing");
}

// AppStream reads metainfo only from /usr/share/metainfo: the installed file
// is put there in a mount namespace of the search's own, with a fresh cache.
void InstallTest::softwareSearchFindsTheTrainer()
{
    QFETCH(QString, language);
    QFETCH(QString, word);
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    const QString appstreamcli = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    QVERIFY2(!appstreamcli.isEmpty(), "appstreamcli is missing: tools/packages.sh install test");
    QVERIFY(!unshare.isEmpty());
    QTemporaryDir cache;
    QVERIFY(cache.isValid());
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL settles the character set and LANGUAGE the language, so the Chinese rows don't ask
    // for an installed zh_CN locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), language);
    // The folder, not the file, is passed on, as it is mounted over a folder. It also hides the
    // metainfo of the system's other programs during the search.
    environment.insert(QStringLiteral("JW_METAINFO"), QFileInfo(installed(QString::fromLatin1(metainfo))).path());
    environment.insert(QStringLiteral("JW_CACHE"), cache.path());
    // Handed over in the environment and quoted in the script, the paths and the word need no
    // escaping for the shell.
    environment.insert(QStringLiteral("JW_WORD"), word);
    search.setProcessEnvironment(environment);
    search.setProcessChannelMode(QProcess::MergedChannels);
    // Mapping the user to root in a new user namespace lets an ordinary user mount, and the mount
    // vanishes with the process. Through exec the search replaces the shell, so 77 stands for a
    // failed mount unless the search itself returns it.
    search.start(unshare,
                 { QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
                   QStringLiteral("-c"),
                   QStringLiteral("mount --bind \"$JW_METAINFO\" /usr/share/metainfo || exit 77; "
                                  "exec appstreamcli search --no-cache --cachepath \"$JW_CACHE\" \"$JW_WORD\"") });
    QVERIFY(search.waitForFinished(validatorWaitMs));
    const QByteArray found = search.readAll();
    // Some systems forbid such namespaces. Then unshare's own message, seen here because the
    // channels are merged, or the 77 from the script leads to a skip, not a failure.
    if (search.exitCode() == 77 || found.startsWith("unshare:"))
        QSKIP(qPrintable(QStringLiteral("no private mount namespace here: ") + QString::fromUtf8(found)));
    // The search's exit code is not judged; finding the component id in its output is what counts.
    QVERIFY2(found.contains("io.github.jianwufeihua"), found.constData());
}

// Started through the launcher from some other folder, the trainer settles
// in its real folder (where 内容/ and help.chm lie) and keeps running.
void InstallTest::launcherStartsTheTrainerInItsFolder()
{
    // A start folder that is neither the launcher's nor the program's, so arriving in the right
    // one can't be chance.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QProcess trainer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the trainer run where there is no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    trainer.setProcessEnvironment(environment);
    trainer.setWorkingDirectory(elsewhere.path());
    trainer.setProcessChannelMode(QProcess::ForwardedChannels);
    trainer.start(installed(QString::fromLatin1(launcher)), {});
    QVERIFY(trainer.waitForStarted());

    // The folder read from /proc has its links resolved, so the expected one must be canonical
    // too.
    const QString expected = QFileInfo(installed(QString::fromLatin1(programFolder))).canonicalFilePath();
    QString folder;
    // The process begins in the other folder and moves some time after its start, so its folder is
    // polled every 50 ms. The loop also ends if the trainer exits early, and folder then holds the
    // last place seen, which the comparison below reports.
    for (QDeadlineTimer deadline(startWaitMs); !deadline.hasExpired() && trainer.state() == QProcess::Running;
         QTest::qWait(50)) {
        folder = workingFolderOf(trainer.processId());
        if (folder == expected)
            break;
    }
    QCOMPARE(folder, expected);
    // Here a timeout is the good outcome: the trainer is still running when the wait is over.
    QVERIFY(!trainer.waitForFinished(keepsRunningMs));
    // waitForFinished() also returns false for a process that had already ended, so the state is
    // checked as well.
    QCOMPARE(trainer.state(), QProcess::Running);

    // Asks the trainer to close and kills it if it doesn't in time; a slow exit is not counted as
    // a failure. If a check above has already returned, the QProcess destructor ends the process.
    trainer.terminate();
    if (!trainer.waitForFinished(exitWaitMs)) {
        trainer.kill();
        trainer.waitForFinished(exitWaitMs);
    }
}

QTEST_MAIN(InstallTest)
#include "InstallTest.moc"
