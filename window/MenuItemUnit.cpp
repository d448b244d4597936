// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MenuItemUnit.h"

#include <QAction>

MenuItemUnit::MenuItemUnit(QObject* owner, const Text& caption)
    : m_action(new QAction(toQString(caption), owner))
{
    QObject::connect(m_action, &QAction::triggered, m_action, [this] {
        if (onChosen)
            onChosen();
    });
}

Text MenuItemUnit::caption() const { return toText(m_action->text()); }

bool MenuItemUnit::checked() const { return m_action->isChecked(); }

void MenuItemUnit::setChecked(bool checked)
{
    // Only the handlers set the mark: choosing the item does not toggle it.
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}
