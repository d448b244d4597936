// SPDX-License-Identifier: GPL-3.0-or-later
// A helper of theme_look_test: the trainer's window as a learner first sees
// it, under whatever platform theme and style the environment names, taken
// from the X server into the PNG file JW_SHOT_FILE names. It prints what Qt
// started with: the style's name, where its palette differs from the
// program's, and its window colour.
#include "tests/support/TrainerFixture.h"
#include "window/ControlTheme.h"
#include "window/Fonts.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QTest>

#include <cstdio>

namespace {

// Long enough for the first paints after the map to be done.
constexpr int settleMs = 500;

// The colour group and role pairs two palettes differ in, as "group:role,...", or "none".
QString differences(const QPalette& a, const QPalette& b)
{
    QStringList found;
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            if (a.brush(group, QPalette::ColorRole(role)) != b.brush(group, QPalette::ColorRole(role)))
                found << QStringLiteral("%1:%2").arg(group).arg(role);
    return found.isEmpty() ? QStringLiteral("none") : found.join(u',');
}

} // namespace

class ThemeLookShot : public QObject {
    Q_OBJECT
private slots:
    void shoot();
};

void ThemeLookShot::shoot()
{
    const QString file = qEnvironmentVariable("JW_SHOT_FILE");
    QVERIFY2(!file.isEmpty(), "JW_SHOT_FILE names no file");
    std::printf("style=%s\n", qPrintable(QApplication::style()->name()));
    std::printf("palette-differs-in=%s\n",
                qPrintable(differences(QApplication::palette(), ControlTheme::palette())));
    std::printf("desktop-window=%s\n", qPrintable(QApplication::palette().color(QPalette::Window).name()));
    std::fflush(stdout);

    Fonts::install(); // as the program starts
    // The caret stays put: a blink caught half-way is no difference of look.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    TrainerFixture trainer;
    trainer.writeFile("单字.txt", gbk("永"));
    trainer.start();
    QTest::qWait(settleMs);
    MainWindow& window = trainer.window();
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(shot.save(file, "PNG"));
}

QTEST_MAIN(ThemeLookShot)
#include "ThemeLookShot.moc"
