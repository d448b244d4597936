// SPDX-License-Identifier: GPL-3.0-or-later
// The window under desktop themes and styles that bring colours of their
// own: GTK's dark preference through Qt's gtk3 platform theme, and the
// Adwaita styles. Qt takes them as it starts, so each is a program of its
// own (theme_look_shot), whose screenshot must equal, pixel for pixel, the
// one taken with Qt's defaults.
#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int shotWaitMs = 60000;
// Below this lightness a window colour is a dark theme's.
constexpr int darkLightness = 128;
// The variables by which a desktop names its theme and style to Qt and GTK.
const QStringList themeVariables
    = { QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("GTK_THEME") };

struct Shot {
    QImage image;
    QMap<QString, QString> said; // what the program started with, by name
    QString log;
};

Shot takeShot(const QString& folder, const QString& name, const QStringList& settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : themeVariables)
        environment.remove(variable);
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    environment.insert(QStringLiteral("JW_SHOT_FILE"), file);
    QProcess shooter;
    shooter.setProcessEnvironment(environment);
    shooter.start(QStringLiteral(THEME_LOOK_SHOT), {});
    Shot shot;
    if (!shooter.waitForFinished(shotWaitMs)) {
        shooter.kill();
        shooter.waitForFinished();
    }
    const QString output = QString::fromUtf8(shooter.readAllStandardOutput());
    shot.log = output + QString::fromUtf8(shooter.readAllStandardError());
    for (const QString& line : output.split(u'\n'))
        if (line.contains(u'=') && !line.contains(u' '))
            shot.said.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    if (shooter.exitStatus() == QProcess::NormalExit && shooter.exitCode() == 0)
        shot.image = QImage(file).convertToFormat(QImage::Format_RGB32);
    return shot;
}

// Where two pictures of one size differ: how many pixels, within which rectangle.
QString difference(const QImage& a, const QImage& b)
{
    int count = 0;
    QRect where;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                where |= QRect(x, y, 1, 1);
            }
    return QStringLiteral("%1 pixels differ, within %2,%3 %4x%5")
        .arg(count)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height());
}

} // namespace

class ThemeLookTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void looksAsWithQtsDefaults_data();
    void looksAsWithQtsDefaults();

private:
    QTemporaryDir m_folder;
    Shot m_default;
};

void ThemeLookTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_default = takeShot(m_folder.path(), QStringLiteral("default"), {});
    QVERIFY2(!m_default.image.isNull(), qPrintable(m_default.log));
    // The program's palette is the one Qt itself starts with.
    QCOMPARE(m_default.said.value(QStringLiteral("palette-differs-in")), QStringLiteral("none"));
}

void ThemeLookTest::looksAsWithQtsDefaults_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("style"); // the style Qt starts with, empty for its own
    QTest::addColumn<bool>("darkDesktop"); // whether the desktop's palette is dark

    const QString darkGtk = QStringLiteral("GTK_THEME=Adwaita:dark");
    const QString gtkTheme = QStringLiteral("QT_QPA_PLATFORMTHEME=gtk3");
    QTest::newRow("GTK's dark theme") << QStringList { gtkTheme, darkGtk } << QString() << true;
    QTest::newRow("Adwaita-Dark style") << QStringList { QStringLiteral("QT_STYLE_OVERRIDE=Adwaita-Dark") }
                                        << QStringLiteral("adwaita-dark") << true;
    QTest::newRow("Adwaita style") << QStringList { QStringLiteral("QT_STYLE_OVERRIDE=Adwaita") }
                                   << QStringLiteral("adwaita") << false;
    QTest::newRow("GTK's dark theme and the Adwaita-Dark style")
        << QStringList { gtkTheme, darkGtk, QStringLiteral("QT_STYLE_OVERRIDE=Adwaita-Dark") }
        << QStringLiteral("adwaita-dark") << true;
}

void ThemeLookTest::looksAsWithQtsDefaults()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, style);
    QFETCH(bool, darkDesktop);
    if (!style.isEmpty())
        QVERIFY2(QStyleFactory::keys().contains(style, Qt::CaseInsensitive),
                 qPrintable(style + QStringLiteral(" is missing: tools/packages.sh install test")));
    if (settings.contains(QStringLiteral("QT_QPA_PLATFORMTHEME=gtk3")))
        QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                               + QStringLiteral("/platformthemes/libqgtk3.so")),
                 "Qt's gtk3 platform theme is missing: tools/packages.sh install test");

    const Shot shot = takeShot(m_folder.path(), QString::fromLatin1(QTest::currentDataTag()), settings);
    QVERIFY2(!shot.image.isNull(), qPrintable(shot.log));
    // The theme really was in force as Qt started.
    if (!style.isEmpty())
        QCOMPARE(shot.said.value(QStringLiteral("style")), style);
    QCOMPARE(QColor(shot.said.value(QStringLiteral("desktop-window"))).lightness() < darkLightness, darkDesktop);

    QCOMPARE(shot.image.size(), m_default.image.size());
    QVERIFY2(shot.image == m_default.image, qPrintable(difference(shot.image, m_default.image)));
}

QTEST_MAIN(ThemeLookTest)
#include "ThemeLookTest.moc"
