// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which keys and the mouse reach the window and its units.
#include "window/EventDispatch.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TestText.h"
#include "window/ControlTheme.h"
#include "window/MainWindow.h"
#include "window/WordSetTable.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <map>

class EventDispatchTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedCharacterOrder();
    void backspaceOrder();
    void commitOrder();
    void arrowAndDeleteTypeNothing();
    void tabOrder_data();
    void tabOrder();
    void arrowsWalkRadios_data();
    void arrowsWalkRadios();
    void clickOnCheckedRadioStillClicks();
    void wholeUnitTakesTheClick_data();
    void wholeUnitTakesTheClick();
    void keyboardFocusIsDrawn_data();
    void keyboardFocusIsDrawn();
    void escapeCloses();
    void windowMovesOnlyOnceDragged_data();
    void windowMovesOnlyOnceDragged();
    void buttonReleaseOffItself();
    void menuBarFromTheKeyboard_data();
    void menuBarFromTheKeyboard();
    void altCombinationsReachNoUnit_data();
    void altCombinationsReachNoUnit();
    void clickElsewhereThrowsCompositionAway_data();
    void clickElsewhereThrowsCompositionAway();

private:
    void record(Unit& unit, const char* name);
    RecordingWindowSystem m_desktop;
    MainWindow* m_window = nullptr;
    QStringList m_events;
};

void EventDispatchTest::init()
{
    m_window = new MainWindow(m_desktop);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_events.clear();
    EditBoxUnit& box = m_window->文字输入编辑框;
    box.setMaximumLength(4);
    box.onKeyPressed = [this, &box](int key, int) {
        m_events << QStringLiteral("key %1 [%2]").arg(key).arg(toQString(box.content()));
    };
    box.onCharacterTyped = [this, &box](int code) {
        m_events << QStringLiteral("char %1 [%2]").arg(code).arg(toQString(box.content()));
    };
    box.onContentChanged
        = [this, &box] { m_events << QStringLiteral("changed [%1]").arg(toQString(box.content())); };
    box.setFocus();
}

void EventDispatchTest::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void EventDispatchTest::typedCharacterOrder()
{
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_A);
    QCOMPARE(m_events, QStringList({ "key 65 []", "char 97 []", "changed [a]" }));
}

void EventDispatchTest::backspaceOrder()
{
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_A);
    m_events.clear();
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(m_events, QStringList({ "key 8 [a]", "char 8 [a]", "changed []" }));
}

void EventDispatchTest::commitOrder()
{
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(m_window->文字输入编辑框.lineEdit(), &commit);
    // The keys went to the input method; what reaches the box is the commit,
    // reported as a key the input method took, then the change.
    QCOMPARE(m_events, QStringList({ "key 229 []", "changed [中]" }));
}

void EventDispatchTest::arrowAndDeleteTypeNothing()
{
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_A);
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_Left);
    m_events.clear();
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_Delete);
    QCOMPARE(m_events, QStringList({ "key 46 [a]", "changed []" }));
    m_events.clear();
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_Right);
    QCOMPARE(m_events, QStringList({ "key 39 []" }));
    m_events.clear();
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_5, Qt::KeypadModifier);
    QCOMPARE(m_events.first(), QStringLiteral("key 53 []"));
}

void EventDispatchTest::tabOrder_data()
{
    QTest::addColumn<bool>("back");
    QTest::addColumn<QStringList>("visited");
    QStringList radios;
    for (const WordSet& set : wordSetTable)
        radios << QString::fromUtf8(set.radioCaption);
    QStringList backwards = radios;
    std::reverse(backwards.begin(), backwards.end());
    QTest::newRow("Tab") << false << radios + QStringList { "重 开 始", "换 一 个", "输入框" };
    QTest::newRow("Shift+Tab") << true
                               << QStringList { "换 一 个", "重 开 始" } + backwards + QStringList { "输入框" };
}

void EventDispatchTest::tabOrder()
{
    QFETCH(bool, back);
    QFETCH(QStringList, visited);
    QStringList seen;
    for (int step = 0; step < visited.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        auto* button = qobject_cast<QAbstractButton*>(focus);
        seen << (button ? button->text() : focus->accessibleName());
    }
    QCOMPARE(seen, visited);
    QVERIFY(!m_events.contains(QStringLiteral("key 9 []")));
}

void EventDispatchTest::arrowsWalkRadios_data()
{
    // Radios by their row of wordSetTable, counted from the end when negative.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("Right to the second") << int(Qt::Key_Right) << 0 << 1;
    QTest::newRow("Down to the second") << int(Qt::Key_Down) << 0 << 1;
    QTest::newRow("Right from the last wraps") << int(Qt::Key_Right) << -1 << 0;
    QTest::newRow("Left from the first wraps") << int(Qt::Key_Left) << 0 << -1;
    QTest::newRow("Up from the last") << int(Qt::Key_Up) << -1 << -2;
}

void EventDispatchTest::arrowsWalkRadios()
{
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(int, to);
    const std::vector<RadioButtonUnit*> radios = m_window->modeRadios();
    const int count = static_cast<int>(radios.size());
    from = (from + count) % count;
    to = (to + count) % count;
    std::vector<int> clicks(radios.size(), 0);
    int keyEvents = 0;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        radios[i]->onClicked = [&clicks, i] { ++clicks[i]; };
        radios[i]->onKeyPressed = [&keyEvents](int, int) { ++keyEvents; };
    }
    radios[std::size_t(from)]->setChecked(true);
    radios[std::size_t(from)]->setFocus();
    QTest::keyClick(radios[std::size_t(from)]->widget(), Qt::Key(key));
    QVERIFY(radios[std::size_t(to)]->checked());
    QVERIFY(radios[std::size_t(to)]->hasFocus());
    QCOMPARE(clicks[std::size_t(to)], 1);
    QCOMPARE(keyEvents, 0);
    for (std::size_t i = 0; i < radios.size(); ++i)
        QCOMPARE(radios[i]->checked(), int(i) == to);
}

void EventDispatchTest::clickOnCheckedRadioStillClicks()
{
    int clicks = 0;
    m_window->选择单字单选框.onClicked = [&] { ++clicks; };
    QVERIFY(m_window->选择单字单选框.checked());
    QTest::mouseClick(m_window->选择单字单选框.widget(), Qt::LeftButton, {}, QPoint(8, 11));
    QCOMPARE(clicks, 1);
    QVERIFY(m_window->选择单字单选框.checked());
}

// A check box or radio button takes a click wherever it lies in the template,
// also right of its caption.
void EventDispatchTest::wholeUnitTakesTheClick_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("rightEdge");
    for (const char* name : { "发    音", "拼音提示", "两个字" }) {
        QTest::addRow("%s, on its mark", name) << QString::fromUtf8(name) << false;
        QTest::addRow("%s, at its right edge", name) << QString::fromUtf8(name) << true;
    }
}

void EventDispatchTest::wholeUnitTakesTheClick()
{
    QFETCH(QString, unit);
    QFETCH(bool, rightEdge);
    QAbstractButton* button = nullptr;
    for (auto* candidate : m_window->findChildren<QAbstractButton*>())
        if (candidate->text() == unit)
            button = candidate;
    QVERIFY(button);
    const bool checkedBefore = button->isChecked();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    const QPoint at
        = rightEdge ? QPoint(button->width() - 2, button->height() / 2) : QPoint(6, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(button->isChecked(), !checkedBefore);
}

// Tab and the arrow keys among the radios draw a focus frame on the unit
// they move to; the same unit without the focus has none.
void EventDispatchTest::keyboardFocusIsDrawn_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("unit");
    QTest::newRow("a button, by Shift+Tab") << QList<int> { Qt::Key_Backtab } << QStringLiteral("换 一 个");
    QTest::newRow("a radio button, by Tab") << QList<int> { Qt::Key_Tab } << QStringLiteral("一个字");
    QTest::newRow("a radio button, by Right")
        << QList<int> { Qt::Key_Tab, Qt::Key_Right } << QStringLiteral("两个字");
}

void EventDispatchTest::keyboardFocusIsDrawn()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, unit);
    ControlTheme::switchOn(2);
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    QVERIFY(focused);
    QCOMPARE(focused->text(), unit);
    const QImage withFocus = focused->grab().toImage();
    m_window->文字输入编辑框.setFocus();
    QVERIFY(!focused->hasFocus());
    QVERIFY2(focused->grab().toImage() != withFocus, "the focus looks the same as no focus");
    ControlTheme::switchOn(0);
}

void EventDispatchTest::escapeCloses()
{
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_events, QStringList());
}

// A left press on a drag handle hands the window to the window manager
// only once the pointer has gone the drag distance with the button held: a
// click there leaves the window where it is. Neither the press nor its
// release reaches the unit.
void EventDispatchTest::windowMovesOnlyOnceDragged_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<int>("moved"); // pixels to the right, the button held
    QTest::addColumn<int>("drags");
    QTest::addColumn<int>("unitEvents"); // the unit's own press and release events
    const int distance = QApplication::startDragDistance();
    for (const char* handle : { "a label", "the picture box", "the background" }) {
        QTest::addRow("%s, clicked", handle) << QString::fromUtf8(handle) << 0 << 0 << 0;
        QTest::addRow("%s, moved less than the drag distance", handle)
            << QString::fromUtf8(handle) << distance - 1 << 0 << 0;
        QTest::addRow("%s, moved the drag distance", handle) << QString::fromUtf8(handle) << distance << 1 << 0;
        QTest::addRow("%s, moved well past it", handle) << QString::fromUtf8(handle) << 3 * distance << 1 << 0;
    }
    // No drag handle: the press and the release are its own.
    QTest::newRow("a transparent label, moved the drag distance")
        << QStringLiteral("a transparent label") << distance << 0 << 2;
}

void EventDispatchTest::windowMovesOnlyOnceDragged()
{
    QFETCH(QString, handle);
    QFETCH(int, moved);
    QFETCH(int, drags);
    QFETCH(int, unitEvents);
    m_window->输入判断图片框.setVisible(true);
    const std::map<QString, Unit*> units { { "a label", &m_window->计时标签 },
                                           { "the picture box", &m_window->输入判断图片框 },
                                           { "the background", nullptr },
                                           { "a transparent label", &m_window->显示文字透明标签 } };
    Unit* unit = units.at(handle);
    int heard = 0;
    if (unit) {
        unit->onLeftButtonPressed = [&](int, int, int) { ++heard; };
        unit->onLeftButtonReleased = [&](int, int, int) { ++heard; };
    }
    QWidget* widget = unit ? unit->widget() : m_window->centralWidget();
    const QPoint from = unit ? QPoint(5, 5) : QPoint(2, 300);
    const int before = m_window->dragsStarted();

    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    if (moved > 0) {
        // Moved in two steps, the button held, as a hand moves.
        const QPoint to = from + QPoint(moved, 0);
        for (const QPoint at : { (from + to) / 2, to }) {
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget, &move);
        }
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, from);

    QCOMPARE(m_window->dragsStarted(), before + drags);
    QCOMPARE(heard, unitEvents);
    // After the release a move without the button drags nothing.
    const QPoint far = from + QPoint(40, 0);
    QMouseEvent hover(QEvent::MouseMove, far, widget->mapToGlobal(far), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(widget, &hover);
    QCOMPARE(m_window->dragsStarted(), before + drags);
}

void EventDispatchTest::buttonReleaseOffItself()
{
    int releases = 0;
    int clicks = 0;
    m_window->重开始.onLeftButtonReleased = [&](int, int, int) { ++releases; };
    m_window->重开始.onClicked = [&] { ++clicks; };
    QWidget* button = m_window->重开始.widget();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // Released far off the button: the button holds the mouse and hears it.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(300, -100));
    QCOMPARE(releases, 1);
    QCOMPARE(clicks, 0);
    // Space activates the button without a release event.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicks, 1);
    QCOMPARE(releases, 1);
}

namespace {

// A key as the keyboard sends it to whatever holds it: an open menu, the
// menu bar or the focused unit. Alt alone goes down as a modifier, and up.
void pressKey(int key)
{
    QWidget* holder = QApplication::activePopupWidget();
    if (!holder)
        holder = QApplication::focusWidget();
    if (key == Qt::Key_Alt) {
        QTest::keyPress(holder, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(holder, Qt::Key_Alt, Qt::NoModifier);
    } else {
        QTest::keyClick(holder, Qt::Key(key));
    }
}

} // namespace

// F10, or Alt pressed and released alone, put the keyboard on the menu bar
// with its first title lit; Left and Right go from title to title, Down and
// Return open the menu, Esc closes it and then leaves the menu bar, and the
// focus comes back to the input box. None of these keys ends the program.
void EventDispatchTest::menuBarFromTheKeyboard_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("lit"); // the title lit, or none
    QTest::addColumn<bool>("menuOpen");
    const QString none;
    QTest::newRow("F10") << QList<int> { Qt::Key_F10 } << QStringLiteral("文件") << false;
    QTest::newRow("Alt") << QList<int> { Qt::Key_Alt } << QStringLiteral("文件") << false;
    QTest::newRow("F10, Right") << QList<int> { Qt::Key_F10, Qt::Key_Right } << QStringLiteral("选择时间")
                                << false;
    QTest::newRow("Alt, Left wraps") << QList<int> { Qt::Key_Alt, Qt::Key_Left } << QStringLiteral("帮助")
                                     << false;
    QTest::newRow("F10, Down") << QList<int> { Qt::Key_F10, Qt::Key_Down } << QStringLiteral("文件") << true;
    QTest::newRow("Alt, Right, Return")
        << QList<int> { Qt::Key_Alt, Qt::Key_Right, Qt::Key_Return } << QStringLiteral("选择时间") << true;
    QTest::newRow("F10, Down, Right") << QList<int> { Qt::Key_F10, Qt::Key_Down, Qt::Key_Right }
                                      << QStringLiteral("选择时间") << true;
    QTest::newRow("F10, Down, Esc") << QList<int> { Qt::Key_F10, Qt::Key_Down, Qt::Key_Escape }
                                    << QStringLiteral("文件") << false;
    QTest::newRow("F10, Esc") << QList<int> { Qt::Key_F10, Qt::Key_Escape } << none << false;
    QTest::newRow("Alt, Esc") << QList<int> { Qt::Key_Alt, Qt::Key_Escape } << none << false;
    QTest::newRow("F10, F10") << QList<int> { Qt::Key_F10, Qt::Key_F10 } << none << false;
    QTest::newRow("Alt, Alt") << QList<int> { Qt::Key_Alt, Qt::Key_Alt } << none << false;
    QTest::newRow("F10, Down, Esc, Esc")
        << QList<int> { Qt::Key_F10, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Escape } << none << false;
}

void EventDispatchTest::menuBarFromTheKeyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, lit);
    QFETCH(bool, menuOpen);
    // The program's style, whatever the scheme.
    ControlTheme::switchOn(0);
    QMenuBar* bar = m_window->menuBar();
    const QImage unlit = bar->grab().toImage();
    for (const int key : keys)
        pressKey(key);

    QVERIFY(m_window->isVisible());
    QCOMPARE(bar->activeAction() ? bar->activeAction()->text() : QString(), lit);
    QCOMPARE(QApplication::activePopupWidget() != nullptr, menuOpen);
    if (lit.isEmpty())
        QVERIFY(m_window->文字输入编辑框.hasFocus());
    else if (!menuOpen)
        QVERIFY(bar->hasFocus());
    // The title the keyboard is on is drawn lit.
    QCOMPARE(bar->grab().toImage() == unlit, lit.isEmpty());
    // The input box heard none of it.
    QCOMPARE(m_events, QStringList());
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
}

// A key with Alt never reaches the input box: no key-pressed event (which
// starts the clock), nothing typed, nothing judged. A Shift or Ctrl that goes
// down before the Alt is a key of its own.
void EventDispatchTest::altCombinationsReachNoUnit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << QStringList();
    QTest::newRow("Alt+1") << int(Qt::Key_1) << int(Qt::AltModifier) << QStringList();
    QTest::newRow("Alt+Space") << int(Qt::Key_Space) << int(Qt::AltModifier) << QStringList();
    QTest::newRow("Shift, then Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier | Qt::ShiftModifier)
                                       << QStringList { "key 16 []" };
    QTest::newRow("Ctrl, then Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier | Qt::ControlModifier)
                                      << QStringList { "key 17 []" };
}

void EventDispatchTest::altCombinationsReachNoUnit()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, heard);
    ControlTheme::switchOn(0);
    QTest::keyClick(m_window->文字输入编辑框.lineEdit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_events, heard);
    QCOMPARE(m_window->文字输入编辑框.content(), Text());
    QCOMPARE(m_window->menuBar()->activeAction(), nullptr);
    QVERIFY(m_window->文字输入编辑框.hasFocus());
}

// A click on a unit while the input method composes in the input box: Qt has
// the input method commit the composition into the box as it hands the
// focus on (a stand-in does so here), and the link and the menu act with the
// composition still open. Either way nothing of it may go in or be judged.
// A press on a drag handle or in the box itself leaves the composition be.
void EventDispatchTest::clickElsewhereThrowsCompositionAway_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("byAction");
    QTest::addColumn<bool>("thrownAway");
    for (const char* unit : { "换 一 个", "重 开 始", "发    音", "两个字", "一个字", "the link", "the menu" })
        QTest::newRow(unit) << QString::fromUtf8(unit) << false << true;
    // A screen reader's or a switch's press or toggle is the same click.
    for (const char* unit : { "换 一 个", "发    音", "两个字" })
        QTest::addRow("%s, its accessible action", unit) << QString::fromUtf8(unit) << true << true;
    QTest::newRow("a label") << QStringLiteral("a label") << false << false;
    QTest::newRow("the background") << QStringLiteral("the background") << false << false;
    QTest::newRow("the input box") << QStringLiteral("the input box") << false << false;
}

void EventDispatchTest::clickElsewhereThrowsCompositionAway()
{
    QFETCH(QString, clicked);
    QFETCH(bool, byAction);
    QFETCH(bool, thrownAway);
    QLineEdit* box = m_window->文字输入编辑框.lineEdit();
    QInputMethodEvent composing(QStringLiteral("ma"), {});
    QApplication::sendEvent(box, &composing);
    QCOMPARE(m_window->文字输入编辑框.shownText(), QStringLiteral("ma"));
    m_events.clear();
    // The input method's commit as the focus leaves the box.
    const QMetaObject::Connection commitOnFocusChange
        = connect(qApp, &QApplication::focusChanged, box, [box](QWidget* from) {
              if (from != box)
                  return;
              QInputMethodEvent commit;
              commit.setCommitString(QStringLiteral("ma"));
              QApplication::sendEvent(box, &commit);
          });

    QWidget* target = nullptr;
    QPoint at;
    if (clicked == QLatin1String("the menu")) {
        target = m_window->menuBar();
        at = m_window->menuBar()->actionGeometry(m_window->menuBar()->actions().first()).center();
    } else if (clicked == QLatin1String("the background")) {
        target = m_window->centralWidget();
        at = QPoint(2, 300);
    } else {
        const std::map<QString, QWidget*> units { { "the link", m_window->超级链接框1.widget() },
                                                  { "a label", m_window->计时标签.widget() },
                                                  { "the input box", box } };
        const auto found = units.find(clicked);
        if (found != units.end()) {
            target = found->second;
        } else {
            for (auto* button : m_window->centralWidget()->findChildren<QAbstractButton*>())
                if (button->text() == clicked)
                    target = button;
        }
        QVERIFY(target);
        at = target->rect().center();
    }
    if (byAction) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
        QVERIFY(accessible && accessible->actionInterface());
        const QStringList actions = accessible->actionInterface()->actionNames();
        QVERIFY(!actions.isEmpty());
        accessible->actionInterface()->doAction(actions.first());
    } else {
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, target->mapTo(m_window, at));
    }
    disconnect(commitOnFocusChange);

    QCOMPARE(m_window->文字输入编辑框.content(), Text());
    QCOMPARE(m_window->文字输入编辑框.shownText(), thrownAway ? QString() : QStringLiteral("ma"));
    // Neither judged nor a key that starts the clock.
    QCOMPARE(m_events, QStringList());
}

QTEST_MAIN(EventDispatchTest)
#include "EventDispatchTest.moc"
