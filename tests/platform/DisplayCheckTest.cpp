// SPDX-License-Identifier: GPL-3.0-or-later
// Which Qt platform the trainer asks for, and what it says of a display it
// cannot use, before Qt starts.
#include "platform/DisplayCheck.h"
#include "tests/support/SilentDisplay.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <mutex>

namespace {

// Sets environment variables for one case and puts them back afterwards;
// a null value unsets the variable.
class Environment {
public:
    // Notes what the variable held before changing it, so that the destructor can put it back. The
    // name is kept as a bare pointer and must outlive this object; the cases pass string literals.
    void set(const char* name, const QByteArray& value)
    {
        m_saved.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
        // Null and empty differ here: QByteArray() unsets the variable, while QByteArray("") sets
        // it to an empty value. The rows "no DISPLAY" and "empty DISPLAY" depend on that.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment()
    {
        // Newest first, so that a variable set twice ends at its oldest value. If it was unset and
        // then set to "a" and "b", the saves are "unset" and "a"; undoing "a" first and "unset"
        // last leaves it unset, while the other order would leave "a".
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            if (saved->wasSet)
                qputenv(saved->name, saved->value);
            else
                qunsetenv(saved->name);
        }
    }

private:
    struct Saved {
        const char* name;
        // Tells an unset variable from one set to an empty value, so that restoring does not turn
        // the first into the second.
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

} // namespace

// Two slots carry the names of the functions they test, so their bodies call those with a leading
// ::, since the plain name would find the slot.
class DisplayCheckTest : public QObject {
    Q_OBJECT
private slots:
    void chooseX11Platform_data();
    void chooseX11Platform();
    void displayProblem_data();
    void displayProblem();
    void watchLooksOnlyWhenQtIsSlow_data();
    void watchLooksOnlyWhenQtIsSlow();
};

// A value that begins with wayland, alone or at the head of a list, gives way to xcb, and so does
// no value at all. The other names stay as they are, options included.
void DisplayCheckTest::chooseX11Platform_data()
{
    QTest::addColumn<QByteArray>("before"); // null: not set
    QTest::addColumn<QByteArray>("after");
    const QByteArray xcb("xcb");
    QTest::newRow("nothing named") << QByteArray() << xcb;
    QTest::newRow("wayland") << QByteArray("wayland") << xcb;
    QTest::newRow("wayland before xcb") << QByteArray("wayland;xcb") << xcb;
    QTest::newRow("wayland-egl") << QByteArray("wayland-egl") << xcb;
    QTest::newRow("xcb") << xcb << xcb;
    QTest::newRow("xcb with options") << QByteArray("xcb:nograb") << QByteArray("xcb:nograb");
    QTest::newRow("offscreen, for tests") << QByteArray("offscreen") << QByteArray("offscreen");
    QTest::newRow("minimal") << QByteArray("minimal") << QByteArray("minimal");
}

void DisplayCheckTest::chooseX11Platform()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    Environment environment;
    environment.set("QT_QPA_PLATFORM", before);
    // A Wayland session does not change the choice.
    environment.set("WAYLAND_DISPLAY", "wayland-0");
    environment.set("XDG_SESSION_TYPE", "wayland");

    ::chooseX11Platform();

    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), after);
}

// The words "gone" and "silent" are no display names: displayProblem() turns each into the name of
// a display it makes for the row.
void DisplayCheckTest::displayProblem_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display"); // null: not set; "silent": one that never answers
    QTest::addColumn<QString>("problem"); // empty: none
    QTest::newRow("no DISPLAY") << QByteArray("xcb") << QByteArray() << QStringLiteral("DISPLAY is not set");
    QTest::newRow("empty DISPLAY") << QByteArray("xcb") << QByteArray("") << QStringLiteral("DISPLAY is not set");
    QTest::newRow("nobody listens") << QByteArray("xcb") << QByteArray("gone")
                                    << QStringLiteral("cannot open the X11 display");
    QTest::newRow("takes the connection, never answers")
        << QByteArray("xcb") << QByteArray("silent") << QStringLiteral("cannot open the X11 display");
    QTest::newRow("offscreen needs no display") << QByteArray("offscreen") << QByteArray() << QString();
}

void DisplayCheckTest::displayProblem()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QString, problem);
    // Never closed: the check's thread may still wait on it at exit.
    static const auto* silent = new SilentDisplay;
    QByteArray value = display;
    if (display == "silent") {
        value = silent->display();
        // An empty name would lead to the "DISPLAY is not set" answer, and the row would fail for
        // the wrong reason.
        QVERIFY(!value.isEmpty());
    } else if (display == "gone") {
        // The temporary is destroyed at the end of this statement, so the name outlives its
        // display and nobody listens there any more.
        value = SilentDisplay().display();
        QVERIFY(!value.isEmpty());
    }
    Environment environment;
    environment.set("QT_QPA_PLATFORM", platform);
    environment.set("DISPLAY", value);
    constexpr auto patience = std::chrono::milliseconds(500);

    QElapsedTimer clock;
    clock.start();
    const QString said = ::displayProblem(patience);

    // Every text contains the empty string, so contains() alone would accept any message in the
    // offscreen row; comparing the emptiness of both rejects it.
    QVERIFY2(said.contains(problem) && said.isEmpty() == problem.isEmpty(), qPrintable(said));
    // With a patience of 500 ms the answer must come within 2500 ms, which leaves room for a slow
    // machine.
    QVERIFY2(clock.elapsed() < 5 * patience.count(), "the check waited far past its patience");
    if (!said.isEmpty())
        QVERIFY(said.contains(QString::fromLocal8Bit(value)));
}

void DisplayCheckTest::watchLooksOnlyWhenQtIsSlow_data()
{
    QTest::addColumn<bool>("startsInTime");
    QTest::addColumn<QString>("problem"); // empty: none told
    QTest::newRow("Qt starts within the patience") << true << QString();
    QTest::newRow("Qt hangs on a display that never answers")
        << false << QStringLiteral("cannot open the X11 display");
}

void DisplayCheckTest::watchLooksOnlyWhenQtIsSlow()
{
    // While Qt opens the display the watch opens no connection of its own;
    // past its patience it looks at the display, and tells what it found.
    QFETCH(bool, startsInTime);
    QFETCH(QString, problem);
    SilentDisplay display;
    QVERIFY(!display.display().isEmpty());
    Environment environment;
    environment.set("QT_QPA_PLATFORM", "xcb");
    environment.set("DISPLAY", display.display());
    constexpr auto patience = std::chrono::milliseconds(300);
    // The mutex and the text are declared before the watch because its callback uses both by
    // reference. Locals are destroyed in reverse order, so both still exist while the watch is
    // taken down.
    std::mutex mutex;
    QString told;
    DisplayWatch watch(
        [&](const QString& said) {
            const std::lock_guard lock(mutex);
            told = said;
        },
        patience);
    const auto toldNow = [&] {
        const std::lock_guard lock(mutex);
        return told;
    };
    if (startsInTime) {
        watch.started();
        // Waits 1200 ms, four times the patience, so that a watch that had missed started() would
        // have had time to connect and be counted.
        QTest::qWait(4 * static_cast<int>(patience.count()));
        QCOMPARE(display.connectionsTaken(), 0);
    } else {
        // Here started() is held back until the watch has spoken, for which it gets up to 3000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!toldNow().isEmpty(), 10 * static_cast<int>(patience.count()));
        watch.started();
    }
    QVERIFY2(toldNow().contains(problem) && toldNow().isEmpty() == problem.isEmpty(), qPrintable(toldNow()));
}

// Makes a QCoreApplication only, so the test itself loads no platform plugin and needs no display,
// whatever the cases put in the environment.
QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "DisplayCheckTest.moc"
