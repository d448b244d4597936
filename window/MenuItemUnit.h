// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

#include <functional>

class QAction;
class QObject;

// An item of a menu of the menu bar: chosen raises its event; its check mark
// shows at once when written. The window puts it into its menu.
class MenuItemUnit {
public:
    MenuItemUnit(QObject* owner, const Text& caption);

    QAction* action() const { return m_action; }
    Text caption() const;
    bool checked() const;
    void setChecked(bool checked);

    std::function<void()> onChosen;

private:
    QAction* m_action;
};
