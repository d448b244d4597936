// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package CPack makes of this build tree, as a learner's apt
// would take it: lintian finds nothing wrong with it, it declares every
// package the trainer needs, and its manual page and change log tell the
// truth about it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

constexpr int packageWaitMs = 240000;
constexpr int lintianWaitMs = 240000;
constexpr int toolWaitMs = 60000;

struct Run {
    bool ok = false;
    QByteArray output; // standard output only
    QByteArray errors;
};

Run run(const QString& program, const QStringList& arguments, int waitMs = toolWaitMs,
        const QString& folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    result.ok = process.waitForFinished(waitMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

// The names in a relation field, each alternative counted: "a (>= 1), b | c" gives a, b and c.
QStringList relationNames(const QString& field)
{
    QStringList names;
    for (const QString& relation : field.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts))
        names << relation.section(u'(', 0, 0).trimmed();
    return names;
}

// A home page on a domain kept for examples and tests (RFC 2606) is a placeholder.
bool isPlaceholder(const QString& address)
{
    const QString host = QUrl(address).host().toLower();
    for (const char* reserved : { "example.com", "example.org", "example.net" })
        if (host == QLatin1String(reserved) || host.endsWith(u'.' + QLatin1String(reserved)))
            return true;
    for (const char* reserved : { ".example", ".invalid", ".test", ".localhost" })
        if (host.endsWith(QLatin1String(reserved)))
            return true;
    return host.isEmpty();
}

} // namespace

class PackageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lintianFindsNothing_data();
    void lintianFindsNothing();
    void declaresWhatTheTrainerNeeds_data();
    void declaresWhatTheTrainerNeeds();
    void homePagesAreReal_data();
    void homePagesAreReal();
    void manualPageNamesInstalledFiles_data();
    void manualPageNamesInstalledFiles();
    void changelogNamesThisVersion();

private:
    QString field(const QString& name) const;
    QString unpacked(const QString& path) const { return QDir(m_unpacked.path()).filePath(path); }

    QTemporaryDir m_output;
    QTemporaryDir m_unpacked;
    QString m_package;
    QByteArray m_lintian;
};

void PackageTest::initTestCase()
{
    QVERIFY(m_output.isValid());
    QVERIFY(m_unpacked.isValid());
    const QString cpack = QStringLiteral(JW_CPACK_COMMAND);
    const Run made
        = run(cpack,
              { QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                QStringLiteral(JW_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), m_output.path() },
              packageWaitMs);
    QVERIFY2(made.ok, (made.output + made.errors).constData());
    const QStringList debs = QDir(m_output.path()).entryList({ QStringLiteral("*.deb") }, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_package = QDir(m_output.path()).filePath(debs.first());

    const Run unpack = run(QStringLiteral("dpkg-deb"), { QStringLiteral("-x"), m_package, m_unpacked.path() });
    QVERIFY2(unpack.ok, unpack.errors.constData());

    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    QVERIFY2(!lintian.isEmpty(), "lintian is missing: tools/packages.sh install test");
    const Run report = run(lintian,
                           { QStringLiteral("--display-info"), QStringLiteral("--tag-display-limit"),
                             QStringLiteral("0"), m_package },
                           lintianWaitMs);
    // Exit code 2 is lintian's "found an error", which the cases below tell apart.
    QVERIFY2(!report.output.isEmpty() || report.ok, report.errors.constData());
    m_lintian = report.output;
}

QString PackageTest::field(const QString& name) const
{
    return QString::fromUtf8(
               run(QStringLiteral("dpkg-deb"), { QStringLiteral("--field"), m_package, name }).output)
        .trimmed();
}

void PackageTest::lintianFindsNothing_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("tagPrefix");
    QTest::newRow("errors") << QStringLiteral("E") << QString();
    QTest::newRow("warnings") << QStringLiteral("W") << QString();
    // Information only, but each one a protection the binaries go without.
    QTest::newRow("hardening") << QStringLiteral("I") << QStringLiteral("hardening-");
}

void PackageTest::lintianFindsNothing()
{
    QFETCH(QString, level);
    QFETCH(QString, tagPrefix);
    const QRegularExpression tag(
        QStringLiteral("^%1: \\S+: %2\\S*.*$").arg(level, QRegularExpression::escape(tagPrefix)),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = tag.globalMatch(QString::fromUtf8(m_lintian)); it.hasNext();)
        found << it.next().captured(0);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

// Each package of the trainer's run-time list, whether the programs link it
// (dpkg-shlibdeps finds those) or open it while running (XTest, the speech
// module's libraries, the platform plugins, voices, fonts): on a minimal
// install a missing one goes unnoticed until its feature quietly fails.
void PackageTest::declaresWhatTheTrainerNeeds_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("relation");
    for (const auto& [group, field] : { std::pair("depends", "Depends"), std::pair("recommends", "Recommends") }) {
        const Run listed = run(QStringLiteral("bash"),
                               { QStringLiteral(JW_SOURCE_DIR "/tools/packages.sh"), QStringLiteral("list"),
                                 QString::fromLatin1(group) });
        QVERIFY2(listed.ok, listed.errors.constData());
        for (const QByteArray& line : listed.output.split('\n'))
            if (!line.isEmpty())
                QTest::addRow("%s %s", field, line.constData())
                    << QString::fromLatin1(field) << QString::fromUtf8(line);
    }
}

void PackageTest::declaresWhatTheTrainerNeeds()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, relation);
    const QStringList declared = relationNames(field(fieldName));
    for (const QString& package : relationNames(relation))
        QVERIFY2(declared.contains(package),
                 qPrintable(package + QStringLiteral(" not in ") + declared.join(u' ')));
}

void PackageTest::homePagesAreReal_data()
{
    QTest::addColumn<QString>("address");
    QList<std::pair<QString, QString>> named;
    if (const QString homepage = field(QStringLiteral("Homepage")); !homepage.isEmpty())
        named.append({ QStringLiteral("package Homepage"), homepage });
    QFile metainfo(unpacked(QStringLiteral("usr/share/metainfo/io.github.jianwufeihua.metainfo.xml")));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&metainfo);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("url"))
            named.append(
                { QStringLiteral("metainfo url ") + xml.attributes().value(QLatin1String("type")).toString(),
                  xml.readElementText().trimmed() });
    for (const auto& [where, address] : named)
        QTest::newRow(qPrintable(where)) << address;
    if (named.isEmpty())
        QTest::newRow("none named") << QString();
}

// The project has no home page of its own: none is named rather than a
// placeholder that leads nowhere (or to someone else's page).
void PackageTest::homePagesAreReal()
{
    QFETCH(QString, address);
    if (address.isEmpty())
        return;
    QVERIFY2(!isPlaceholder(address), qPrintable(address));
}

void PackageTest::manualPageNamesInstalledFiles_data()
{
    QTest::addColumn<QString>("path");
    const QString page = QStringLiteral("/usr/share/man/man6/jianwufeihua.6.gz");
    QTest::newRow("the page itself") << page;
    const Run text = run(QStringLiteral("gzip"), { QStringLiteral("-dc"), unpacked(page.mid(1)) });
    // The files it names under /usr, as the page sets them: ".I /usr/...".
    const QRegularExpression named(QStringLiteral("^\\.I (/usr/[^\\\\\\s]+)"),
                                   QRegularExpression::MultilineOption);
    for (auto it = named.globalMatch(QString::fromUtf8(text.output)); it.hasNext();) {
        const QString path = it.next().captured(1);
        QTest::newRow(qPrintable(path)) << path;
    }
}

void PackageTest::manualPageNamesInstalledFiles()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(unpacked(path.mid(1))), qPrintable(path));
}

// A new version needs its entry in the change log: the newest names it.
void PackageTest::changelogNamesThisVersion()
{
    const QString changelog = unpacked(QStringLiteral("usr/share/doc/jianwufeihua/changelog.Debian.gz"));
    QVERIFY2(QFile::exists(changelog), qPrintable(changelog));
    const Run text = run(QStringLiteral("gzip"), { QStringLiteral("-dc"), changelog });
    QVERIFY(text.ok);
    const QRegularExpression heading(QStringLiteral("^jianwufeihua \\(([^)]+)\\)"));
    const QRegularExpressionMatch newest = heading.match(QString::fromUtf8(text.output));
    QVERIFY(newest.hasMatch());
    QCOMPARE(newest.captured(1), field(QStringLiteral("Version")));
}

QTEST_MAIN(PackageTest)
#include "PackageTest.moc"
