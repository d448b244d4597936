// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>

class MainWindow;
class Unit;
class QKeyEvent;
class QMouseEvent;

// Hands the learner's keys and mouse to the window and its units in the
// order the drill relies on: the window's own keys first (Esc, Tab, the
// arrows among the radio buttons) and the window drag, then the unit's key
// pressed and character typed events, then the widget itself, which raises
// content changed or clicked.
class EventDispatch : public QObject {
public:
    explicit EventDispatch(MainWindow& window);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // How often a press started dragging the window.
    int dragsStarted() const { return m_dragsStarted; }

private:
    Unit* unitOf(QObject* object) const;
    bool keyPressed(Unit* unit, QKeyEvent* event);
    bool mousePressed(Unit* unit, QMouseEvent* event);
    void mouseReleased(Unit* unit, QMouseEvent* event);
    void moveFocus(Unit* from, bool forward);
    bool moveAmongRadios(Unit* from, int key);
    void startWindowDrag();

    MainWindow& m_window;
    QHash<QObject*, Unit*> m_units;
    int m_dragsStarted = 0;
};
