// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/EventDispatch.h"

#include "window/ClickActions.h"
#include "window/KeyCodes.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace {

bool takesTabFocus(const Unit* unit) { return unit->visible() && unit->enabled(); }

} // namespace

EventDispatch::EventDispatch(MainWindow& window)
    : m_window(window)
{
    for (Unit* unit : m_window.stackingOrder()) {
        m_units.insert(unit->widget(), unit);
        unit->widget()->installEventFilter(this);
        // Some widgets take their input on an inner viewport.
        for (QWidget* child : unit->widget()->findChildren<QWidget*>()) {
            m_units.insert(child, unit);
            child->installEventFilter(this);
        }
    }
    m_window.centralWidget()->installEventFilter(this);
    m_window.installEventFilter(this);
    // A screen reader's or switch's click gives the focus as a press does.
    ClickActions::setBeforePress([this](QWidget* pressed) { pressedOn(pressed); });
}

EventDispatch::~EventDispatch() { ClickActions::setBeforePress({}); }

Unit* EventDispatch::unitOf(QObject* object) const { return m_units.value(object, nullptr); }

void EventDispatch::hookLaterChild(QObject* parent, QObject* child)
{
    // A widget made inside a unit after the window (a box's inner edit, made
    // when it is first shown) takes its input for that unit too: hooked, with
    // its own inner widgets, once it is whole, before it is first shown.
    Unit* unit = unitOf(parent);
    if (!unit || !child->isWidgetType() || m_units.contains(child))
        return;
    QList<QWidget*> widgets = child->findChildren<QWidget*>();
    widgets.prepend(static_cast<QWidget*>(child));
    for (QWidget* widget : widgets) {
        if (m_units.contains(widget))
            continue;
        m_units.insert(widget, unit);
        widget->installEventFilter(this);
    }
}

bool EventDispatch::eventFilter(QObject* watched, QEvent* event)
{
    // The window's presses before Qt hands them on: the native window exists
    // once the window is shown.
    if (watched == &m_window && event->type() == QEvent::Show && m_window.windowHandle())
        m_window.windowHandle()->installEventFilter(this);
    if (watched == m_window.windowHandle()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            pressedInWindow(static_cast<QMouseEvent*>(event));
        return false;
    }
    switch (event->type()) {
    case QEvent::ChildPolished:
        hookLaterChild(watched, static_cast<QChildEvent*>(event)->child());
        return false;
    case QEvent::KeyPress:
        return keyPressed(unitOf(watched), static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (watched == &m_window)
            return false; // the menu bar and the frame keep their own presses
        return mousePressed(unitOf(watched), mouse);
    }
    case QEvent::MouseMove:
        return mouseMoved(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && mouseReleased(unitOf(watched), mouse);
    }
    default:
        return false;
    }
}

void EventDispatch::pressedInWindow(QMouseEvent* event)
{
    // Qt gives the pressed unit the focus before the unit sees the press, and
    // has the input method commit its composition into the box as it does;
    // the link and the menu act without the focus, the composition left
    // open. Only the input box itself and the drag handles keep it.
    pressedOn(m_window.childAt(event->position().toPoint()));
}

void EventDispatch::pressedOn(QWidget* target)
{
    const Unit* unit = unitOf(target);
    if (!target || target == m_window.centralWidget() || unit == &m_window.文字输入编辑框
        || (unit && unit->dragsWindow()))
        return;
    m_window.文字输入编辑框.dropComposition();
}

bool EventDispatch::keyPressed(Unit* unit, QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Alt || event->modifiers().testFlag(Qt::AltModifier)) {
        // Alt alone goes to the menu bar as it comes up; with another key it
        // means nothing here, and types nothing.
        m_window.文字输入编辑框.dropComposition();
        return true;
    }
    if (key == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        m_window.文字输入编辑框.dropComposition();
        toggleMenuBarKeys();
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_window.close();
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool back = key == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        moveFocus(unit, !back);
        return true;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
        && moveAmongRadios(unit, key))
        return true;
    if (!unit)
        return false;
    if (unit->onKeyPressed)
        unit->onKeyPressed(KeyCodes::virtualKey(*event), KeyCodes::keyState(event->modifiers()));
    if (KeyCodes::typesCharacter(*event) && unit->onCharacterTyped)
        unit->onCharacterTyped(KeyCodes::characterCode(*event));
    return false;
}

bool EventDispatch::mousePressed(Unit* unit, QMouseEvent* event)
{
    if (!unit) {
        // A press that a unit let through to the background (a transparent
        // label's) is no press on the background.
        QWidget* client = m_window.centralWidget();
        const Unit* beneath = unitOf(client->childAt(client->mapFromGlobal(event->globalPosition().toPoint())));
        if (beneath && !beneath->dragsWindow())
            return false;
    }
    if (!unit || unit->dragsWindow()) {
        // The background, a label or the picture box: the window moves once
        // the pointer does.
        m_dragFrom = event->globalPosition().toPoint();
        m_handlePressed = true;
        return true;
    }
    if (unit->onLeftButtonPressed) {
        const QPoint at = unit->widget()->mapFromGlobal(event->globalPosition().toPoint());
        unit->onLeftButtonPressed(at.x(), at.y(), KeyCodes::keyState(event->modifiers()));
    }
    return false;
}

bool EventDispatch::mouseMoved(QMouseEvent* event)
{
    if (!m_dragFrom)
        return false;
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        // The release went elsewhere: no drag any more.
        m_dragFrom.reset();
        m_handlePressed = false;
        return false;
    }
    const QPoint moved = event->globalPosition().toPoint() - *m_dragFrom;
    if (moved.manhattanLength() >= QApplication::startDragDistance()) {
        m_dragFrom.reset();
        startWindowDrag();
    }
    return true;
}

bool EventDispatch::mouseReleased(Unit* unit, QMouseEvent* event)
{
    if (m_handlePressed) {
        // The end of a drag, or of a click that left the window where it is:
        // the unit hears neither.
        m_dragFrom.reset();
        m_handlePressed = false;
        return true;
    }
    if (!unit || !unit->onLeftButtonReleased)
        return false;
    const QPoint at = unit->widget()->mapFromGlobal(event->globalPosition().toPoint());
    unit->onLeftButtonReleased(at.x(), at.y(), KeyCodes::keyState(event->modifiers()));
    return false;
}

void EventDispatch::moveFocus(Unit* from, bool forward)
{
    const std::vector<Unit*> order = m_window.tabOrder();
    const auto count = static_cast<int>(order.size());
    int at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
    if (at == count) // not a Tab stop: start from the ends
        at = forward ? -1 : count;
    for (int step = 1; step <= count; ++step) {
        Unit* next = order[static_cast<std::size_t>(((at + (forward ? step : -step)) % count + count) % count)];
        if (takesTabFocus(next)) {
            next->widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool EventDispatch::moveAmongRadios(Unit* from, int key)
{
    const std::vector<RadioButtonUnit*> radios = m_window.modeRadios();
    const auto found = std::find(radios.begin(), radios.end(), from);
    if (found == radios.end())
        return false;
    const int count = static_cast<int>(radios.size());
    const int step = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1;
    int at = static_cast<int>(found - radios.begin());
    for (int tries = 0; tries < count; ++tries) {
        at = ((at + step) % count + count) % count;
        RadioButtonUnit* next = radios[static_cast<std::size_t>(at)];
        if (next->visible() && next->enabled()) {
            next->select();
            return true;
        }
    }
    return true;
}

void EventDispatch::toggleMenuBarKeys()
{
    // Qt's menu bar takes the keyboard, and gives it back, only at Alt
    // pressed and released alone: it is handed one, where keys go.
    QWidget* focus = QApplication::focusWidget();
    QObject* receiver = focus ? static_cast<QObject*>(focus) : &m_window;
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(receiver, &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(receiver, &altUp);
}

void EventDispatch::startWindowDrag()
{
    ++m_dragsStarted;
    if (QWindow* window = m_window.windowHandle())
        window->startSystemMove();
}
