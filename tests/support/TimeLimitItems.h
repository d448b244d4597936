// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The time-limit menu as the learner reaches it: its items by their text,
// and the items the menu bar really holds.

#include "window/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The item of "选择时间" that reads menuText, or null.
inline MenuItemUnit* timeLimitItem(MainWindow& window, const char* menuText)
{
    for (const auto& item : window.时间限制菜单项)
        if (item->caption() == gbk(menuText))
            return item.get();
    return nullptr;
}

// Every item under "选择时间" in the menu bar, in menu order.
inline QList<QAction*> timeMenuActions(MainWindow& window)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu() && menu->text() == QStringLiteral("选择时间"))
            return menu->menu()->actions();
    return {};
}
