// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <functional>

class Announcer;
class QWidget;

// One control of the main window, reached by its name from the handlers.
// A unit wraps one Qt widget and offers the few properties the drill reads
// and writes, in GBK text. Its common events (a key, a typed character, the
// left button) are raised by the window's event dispatch before the widget
// sees the input.
class Unit {
public:
    // Key state bits of the key and mouse events.
    static constexpr int ctrlState = 1;
    static constexpr int shiftState = 2;
    static constexpr int altState = 4;

    explicit Unit(QWidget* widget);
    virtual ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    QWidget* widget() const { return m_widget; }

    bool visible() const;
    virtual void setVisible(bool visible);
    bool enabled() const;
    void setEnabled(bool enabled);
    void setGeometry(QRect geometry);
    void setFocus();
    bool hasFocus() const;

    // Whether a left press on this unit drags the window instead of reaching it.
    virtual bool dragsWindow() const { return false; }

    // Where the unit tells a screen reader what it comes to show, for the
    // units whose changes the learner must hear while the focus stays in
    // the input box. Without one, the unit tells nothing.
    void setAnnouncer(Announcer* announcer) { m_announcer = announcer; }

    // Common events. A handler that is not set is not called.
    std::function<void(int keyCode, int keyState)> onKeyPressed;
    std::function<void(int characterCode)> onCharacterTyped;
    std::function<void(int x, int y, int keyState)> onLeftButtonPressed;
    std::function<void(int x, int y, int keyState)> onLeftButtonReleased;

protected:
    static void setColours(QWidget* widget, QColor text, QColor background);
    bool announces() const { return m_announcer != nullptr; }
    void announce(const QString& text) const;

private:
    QWidget* m_widget;
    Announcer* m_announcer = nullptr;
};
