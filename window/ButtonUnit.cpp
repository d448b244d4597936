// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ButtonUnit.h"

#include "window/ClickActions.h"

#include <QPushButton>

// Wraps a QPushButton that takes no part in a dialog's default-button handling, so Enter pressed
// in another field does not click it.
ButtonUnit::ButtonUnit(QWidget* parent, const Text& caption)
    : Unit(new QPushButton(toQString(caption), parent))
{
    button()->setAutoDefault(false);
    button()->setDefault(false);
    ClickActions::takeActionsAsClicks(button());
    // onClicked is looked up at each click, so it may be set or replaced later.
    QObject::connect(button(), &QPushButton::clicked, button(), [this] {
        if (onClicked)
            onClicked();
    });
}

QPushButton* ButtonUnit::button() const { return static_cast<QPushButton*>(widget()); }
