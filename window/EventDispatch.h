// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>

#include <optional>

class MainWindow;
class Unit;
class QKeyEvent;
class QMouseEvent;

// Hands the learner's keys and mouse to the window and its units in the
// order the drill relies on: the window's own keys first (Esc, Tab, the
// arrows among the radio buttons) and the window drag, then the unit's key
// pressed and character typed events, then the widget itself, which raises
// content changed or clicked. A press on the background, a label or the
// picture box moves the window only once the pointer has gone Qt's drag
// distance with the button held: a click there leaves the window in place.
// A press on any other unit than the input box, or on the menu bar, throws
// the input box's composition away before the unit or the menu acts.
// F10, like Alt pressed and released alone, puts the keyboard on the menu
// bar; a key with Alt is the menu's and never reaches a unit.
class EventDispatch : public QObject {
public:
    explicit EventDispatch(MainWindow& window);
    ~EventDispatch() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // How often the window was handed to the window manager to be moved.
    int dragsStarted() const { return m_dragsStarted; }

private:
    Unit* unitOf(QObject* object) const;
    void hookLaterChild(QObject* parent, QObject* child);
    void pressedInWindow(QMouseEvent* event);
    void pressedOn(QWidget* target);
    bool keyPressed(Unit* unit, QKeyEvent* event);
    bool mousePressed(Unit* unit, QMouseEvent* event);
    bool mouseMoved(QMouseEvent* event);
    bool mouseReleased(Unit* unit, QMouseEvent* event);
    void moveFocus(Unit* from, bool forward);
    void toggleMenuBarKeys();
    bool moveAmongRadios(Unit* from, int key);
    void startWindowDrag();

    MainWindow& m_window;
    QHash<QObject*, Unit*> m_units;
    int m_dragsStarted = 0;
    // Where on the screen the press on a drag handle went down, until the
    // pointer has moved far enough to drag.
    std::optional<QPoint> m_dragFrom;
    // A press on a drag handle is held: its release is the drag's too.
    bool m_handlePressed = false;
};
