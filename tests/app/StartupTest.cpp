// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and ending the trainer.
#include "aids/SpeechObject.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"

#include <QProcess>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void createdEventRunsBeforeTheWindowShows();
    void quitFreesOnceAndEnds();
    void closingFreesOnce();
    void withoutADisplayTheProgramSaysSo();
};

void StartupTest::createdEventRunsBeforeTheWindowShows()
{
    TrainerFixture f;
    f.writeFile("单字.txt", gbk("中"));
    f.trainer = std::make_unique<Trainer>(
        PlatformServices { f.desktop, f.messageBox, f.wait, f.shell, f.random, nullptr });
    MainWindow& w = f.window();
    // The timers that run from creation already do, before the created event.
    QCOMPARE(w.发音时钟.period(), 2000);
    QCOMPARE(f.state().itemBytes, 0);
    bool visibleDuringCreated = true;
    const auto created = w.onCreated;
    w.onCreated = [&] {
        created();
        visibleDuringCreated = w.isVisible();
    };
    f.trainer->start();
    QVERIFY(!visibleDuringCreated);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(f.state().itemBytes, 2);
    QCOMPARE(w.显示文字透明标签.caption(), gbk("中"));
    QVERIFY(w.文字输入编辑框.hasFocus());
    QVERIFY(f.state().speechVoice);
}

void StartupTest::quitFreesOnceAndEnds()
{
    TrainerFixture f;
    f.start();
    int quits = 0;
    f.trainer->onQuit = [&] { ++quits; };
    f.state().lastTrimmedInput = gbk("中");
    f.window().退出菜单项.action()->trigger();
    QCOMPARE(quits, 1);
    QVERIFY(!f.state().speechVoice);
    QVERIFY(f.state().lastTrimmedInput.empty());
    f.trainer.reset(); // the clean-up does not run a second time
}

void StartupTest::closingFreesOnce()
{
    TrainerFixture f;
    f.start();
    QTest::keyClick(f.window().文字输入编辑框.lineEdit(), Qt::Key_Escape);
    QVERIFY(!f.window().isVisible());
    f.trainer.reset();
}

void StartupTest::withoutADisplayTheProgramSaysSo()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(JW_BINARY_DIR "/jianwufeihua"), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("DISPLAY is not set"));
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
