// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and ending the trainer.
#include "aids/SpeechObject.h"
#include "tests/support/SilentDisplay.h"
#include "tests/support/TestText.h"
#include "tests/support/TrainerFixture.h"
#include "window/TimerPeriods.h"

#include <QProcess>
#include <QTimer>

namespace {
// Runs the trainer through its start and its end. The first three tests build it in-process
// through TrainerFixture: the created handler must run before the window shows, and leaving by the
// menu item or by Esc must release the speech engine exactly once. The last test launches the
// built binary as a process of its own, so that each row can give it a different display
// environment and read its exit code and error output. CountedSpeechEngine writes its releases
// into an int the test owns, so the count can still be read once the engine is gone.
constexpr int loopGuardMs = 10000;
constexpr int loopGuardExitCode = 3;

// A speech engine that counts how often the trainer lets it go.
class CountedSpeechEngine : public RecordingSpeechEngine {
public:
    // The releases pointer is borrowed and written in the destructor, so the int must outlive the
    // engine. The tests declare it before the fixture; locals go in reverse order, so this holds
    // even when a failed check returns early.
    CountedSpeechEngine(std::vector<std::string>* calls, int* releases)
        : RecordingSpeechEngine(calls)
        , m_releases(releases)
    {
    }
    // Counts the engine's destruction, not a call to stop it: one release means one engine
    // destroyed.
    ~CountedSpeechEngine() override { *m_releases += 1; }

private:
    int* m_releases;
};
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void createdEventRunsBeforeTheWindowShows();
    void quitFreesOnceAndEnds();
    void closingFreesOnce();
    void withoutADisplayTheProgramSaysSo_data();
    void withoutADisplayTheProgramSaysSo();
};

void StartupTest::createdEventRunsBeforeTheWindowShows()
{
    TrainerFixture f;
    f.writeFile("单字.txt", gbk("中"));
    // Built by hand instead of through f.start(), because the test needs to look at the trainer,
    // and wrap its created handler, between construction and start().
    f.trainer = std::make_unique<Trainer>(PlatformServices { .windowSystem = f.desktop,
                                                             .messageBox = f.messageBox,
                                                             .wait = f.wait,
                                                             .shell = f.shell,
                                                             .random = f.random,
                                                             .clock = f.clock,
                                                             .makeSpeechEngine = nullptr });
    MainWindow& w = f.window();
    // The timers that run from creation already do, before the created event.
    QCOMPARE(w.发音时钟.period(), TimerPeriods::speechMs);
    QCOMPARE(f.state().itemBytes, 0);
    // Starts as true, so the test also fails if the created handler is never run.
    bool visibleDuringCreated = true;
    // Copied before it is replaced: the wrapper calls this copy first and then reads the
    // visibility. Calling w.onCreated from inside the wrapper would call the wrapper itself
    // without end.
    const auto created = w.onCreated;
    w.onCreated = [&] {
        created();
        visibleDuringCreated = w.isVisible();
    };
    f.trainer->start();
    QVERIFY(!visibleDuringCreated);
    // hasFocus() is true only in an active window, so the focus check below has to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // One character, 中, takes two bytes in GBK; before the created event the count was 0.
    QCOMPARE(f.state().itemBytes, 2);
    QCOMPARE(w.显示文字透明标签.caption(), gbk("中"));
    QVERIFY(w.文字输入编辑框.hasFocus());
    QVERIFY(f.state().speechVoice);
}

void StartupTest::quitFreesOnceAndEnds()
{
    std::vector<std::string> calls;
    int releases = 0;
    TrainerFixture f;
    f.makeSpeechEngine = [&] { return std::make_unique<CountedSpeechEngine>(&calls, &releases); };
    f.start();
    f.state().speechVoice->start();
    // The voice may still be starting when start() returns. Waiting here makes the quit below meet
    // an engine that has finished starting.
    QTRY_VERIFY(!f.state().speechVoice->isStarting());
    int quits = 0;
    // -1 tells a handler that never ran from one that ran before any release, which would leave 0.
    int releasesAtQuit = -1;
    f.trainer->onQuit = [&] {
        releasesAtQuit = releases;
        ++quits;
    };
    // Both texts are filled first, so finding them empty after the quit proves that the quit
    // cleared them.
    f.state().lastTrimmedInput = gbk("中");
    f.state().foregroundTitle = gbk("使 用 说 明");
    f.window().退出菜单项.action()->trigger();
    QCOMPARE(quits, 1);
    // The clean-up has run when the program is told to end.
    QCOMPARE(releasesAtQuit, 1);
    QVERIFY(!f.state().speechVoice);
    QVERIFY(f.state().lastTrimmedInput.empty());
    QVERIFY(f.state().foregroundTitle.empty());
    f.trainer.reset();
    QCOMPARE(releases, 1); // not a second time when the trainer goes
}

void StartupTest::closingFreesOnce()
{
    std::vector<std::string> calls;
    int releases = 0;
    TrainerFixture f;
    f.makeSpeechEngine = [&] { return std::make_unique<CountedSpeechEngine>(&calls, &releases); };
    f.start();
    f.state().speechVoice->start();
    QTRY_VERIFY(!f.state().speechVoice->isStarting());
    // The program's event loop, ended by Esc as the learner ends it; a
    // guard ends it otherwise.
    QTimer::singleShot(0, [&f] { QTest::keyClick(f.window().文字输入编辑框.lineEdit(), Qt::Key_Escape); });
    // If Esc fails to end the loop, this does so after 10 seconds with code 3, and the comparison
    // with 0 fails instead of the test hanging.
    QTimer::singleShot(loopGuardMs, [] { QCoreApplication::exit(loopGuardExitCode); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!f.window().isVisible());
    // The clean-up runs as the program ends, after the loop.
    QCOMPARE(releases, 0);
    f.trainer.reset();
    QCOMPARE(releases, 1);
}

void StartupTest::withoutADisplayTheProgramSaysSo_data()
{
    QTest::addColumn<QString>("platform"); // empty: not set
    QTest::addColumn<QString>("waylandDisplay"); // empty: not set
    // empty: not set; "silent": a display that never answers; "gone": one nobody listens on
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("said");
    // A null QString is also empty, so the set helper of the test takes it as "remove the
    // variable".
    const QString unset;
    const QString noCompositor = QStringLiteral("jw-no-compositor");
    QTest::newRow("no display") << unset << unset << unset << QByteArray("DISPLAY is not set");
    // Naming Wayland does not change the expected words: with no compositor to reach, the
    // complaint is still about the X11 display.
    QTest::newRow("Wayland named, no compositor")
        << QStringLiteral("wayland") << noCompositor << unset << QByteArray("DISPLAY is not set");
    QTest::newRow("Wayland before X11 named, no compositor")
        << QStringLiteral("wayland;xcb") << noCompositor << unset << QByteArray("DISPLAY is not set");
    QTest::newRow("a display that never answers")
        << unset << unset << QStringLiteral("silent") << QByteArray("cannot open the X11 display");
    QTest::newRow("a display nobody listens on")
        << unset << unset << QStringLiteral("gone") << QByteArray("cannot open the X11 display");
    QTest::newRow("Wayland named, a display that never answers")
        << QStringLiteral("wayland") << noCompositor << QStringLiteral("silent")
        << QByteArray("cannot open the X11 display");
}

void StartupTest::withoutADisplayTheProgramSaysSo()
{
    QFETCH(QString, platform);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, display);
    QFETCH(QByteArray, said);
    // Lives to the end of the test, so the silent display is still there while the program tries
    // to open it.
    SilentDisplay silent;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The environment starts as a copy of the test's own, which may name a working display. An
    // empty value therefore has to remove the variable, not leave the inherited one.
    const auto set = [&](const QString& name, const QString& value) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    };
    set(QStringLiteral("QT_QPA_PLATFORM"), platform);
    set(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
    if (display == QLatin1String("silent"))
        set(QStringLiteral("DISPLAY"), QString::fromLatin1(silent.display()));
    else if (display == QLatin1String("gone"))
        set(QStringLiteral("DISPLAY"), QString::fromLatin1(SilentDisplay().display()));
    else
        set(QStringLiteral("DISPLAY"), display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(JW_BINARY_DIR "/jianwufeihua"), {});
    // Far more than the few seconds a silent display is given.
    QVERIFY2(program.waitForFinished(30000), "the program hangs");
    // Checked before the exit code, which means something only when the program ended normally and
    // did not crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray error = program.readAllStandardError();
    // Looks for the words anywhere in the error output, as other lines may stand around them, and
    // prints all of it on failure.
    QVERIFY2(error.contains(said), error.constData());
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
