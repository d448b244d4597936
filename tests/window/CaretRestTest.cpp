// SPDX-License-Identifier: GPL-3.0-or-later
// The input box's caret rests after a while without typing, stays shown
// while it rests, and blinks again at whatever the learner does next.
#include "window/CaretRest.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {
// Attaches a CaretRest with a 300 ms quiet time to a real QLineEdit and watches it through
// resting(), the application-wide cursor flash time and grabbed pictures of the box. The flash
// time is 0 during a rest and the 1000 ms set in init otherwise. Each test builds its CaretRest on
// the stack, so it is gone before cleanup destroys the box it was given.
constexpr int restAfterMs = 300;
constexpr int desktopFlashMs = 1000;
} // namespace

class CaretRestTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void restsShownThenWakes_data();
    void restsShownThenWakes();
    void typingKeepsItBlinking();
    void endingLetsItBlinkAgain();

private:
    QImage boxImage() { return m_box->grab().toImage(); }

    std::unique_ptr<QLineEdit> m_box;
    // A second top-level window, there to take the focus away from m_box.
    std::unique_ptr<QLineEdit> m_other;
};

void CaretRestTest::init()
{
    QApplication::setCursorFlashTime(desktopFlashMs);
    m_box = std::make_unique<QLineEdit>();
    m_box->setGeometry(100, 100, 200, 40);
    m_box->show();
    m_other = std::make_unique<QLineEdit>();
    m_other->show();
    // m_other was shown last and may be the active window; m_box can only get the focus once its
    // own window is active.
    m_box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_box.get()));
    m_box->setFocus();
    QTRY_VERIFY(m_box->hasFocus());
}

void CaretRestTest::cleanup()
{
    m_box.reset();
    m_other.reset();
}

void CaretRestTest::restsShownThenWakes_data()
{
    QTest::addColumn<QString>("wakeBy");
    QTest::newRow("a key") << QStringLiteral("key");
    QTest::newRow("text from the input method") << QStringLiteral("input method");
    QTest::newRow("a click into the box") << QStringLiteral("click");
    QTest::newRow("the focus coming back") << QStringLiteral("focus");
}

void CaretRestTest::restsShownThenWakes()
{
    QFETCH(QString, wakeBy);
    CaretRest rest(*m_box, restAfterMs);
    QVERIFY(!rest.resting());
    QCOMPARE(QApplication::cursorFlashTime(), desktopFlashMs);

    QTRY_VERIFY(rest.resting());
    QCOMPARE(QApplication::cursorFlashTime(), 0);
    // Shown all along, where a blink would have hidden it within half a period.
    const QImage resting = boxImage();
    // Waits 600 ms: half a flash period is 500 ms, plus 100 ms of slack.
    QTest::qWait(desktopFlashMs / 2 + 100);
    QCOMPARE(boxImage(), resting);
    m_other->activateWindow();
    m_other->setFocus();
    QTRY_VERIFY(!m_box->hasFocus());
    // Two equal pictures would also come from a caret hidden all along, so the box without the
    // focus must look different.
    QVERIFY2(boxImage() != resting, "no caret was shown while it rested");
    if (wakeBy != QLatin1String("focus")) {
        m_box->activateWindow();
        m_box->setFocus();
        QTRY_VERIFY(m_box->hasFocus());
        // The returning focus is itself a wake. Without waiting for the next rest, the check after
        // the key, commit or click could pass because of the focus alone.
        QTRY_VERIFY(rest.resting());
    }

    if (wakeBy == QLatin1String("key")) {
        QTest::keyClick(m_box.get(), Qt::Key_A);
    } else if (wakeBy == QLatin1String("input method")) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("中"));
        QCoreApplication::sendEvent(m_box.get(), &commit);
    } else if (wakeBy == QLatin1String("click")) {
        QTest::mouseClick(m_box.get(), Qt::LeftButton);
    } else {
        m_box->activateWindow();
        m_box->setFocus();
        QTRY_VERIFY(m_box->hasFocus());
    }
    QVERIFY(!rest.resting());
    QCOMPARE(QApplication::cursorFlashTime(), desktopFlashMs);
    QTRY_VERIFY(rest.resting()); // and it rests again after the next quiet while
}

void CaretRestTest::typingKeepsItBlinking()
{
    CaretRest rest(*m_box, restAfterMs);
    for (int key = 0; key < 4; ++key) {
        // 300 * 2 / 3 is 200 ms, so each pause ends before a rest is due, though the four together
        // last 800 ms.
        QTest::qWait(restAfterMs * 2 / 3);
        QTest::keyClick(m_box.get(), Qt::Key_A);
        QVERIFY(!rest.resting());
    }
    QCOMPARE(QApplication::cursorFlashTime(), desktopFlashMs);
}

void CaretRestTest::endingLetsItBlinkAgain()
{
    {
        // The inner scope destroys the CaretRest in the middle of a rest, while the box still
        // lives; the flash time must be back right after.
        CaretRest rest(*m_box, restAfterMs);
        QTRY_VERIFY(rest.resting());
    }
    QCOMPARE(QApplication::cursorFlashTime(), desktopFlashMs);
}

QTEST_MAIN(CaretRestTest)
#include "CaretRestTest.moc"
