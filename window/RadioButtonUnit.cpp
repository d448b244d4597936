// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/RadioButtonUnit.h"

#include <QAbstractButton>

RadioButtonUnit::RadioButtonUnit(QWidget* parent, const Text& caption)
    : ToggleUnit(parent, caption, Kind::radioButton)
{
}

void RadioButtonUnit::select()
{
    button()->setChecked(true);
    button()->setFocus(Qt::TabFocusReason);
    // Checking a button from code does not emit Qt's clicked signal, so the event is raised by
    // hand.
    raiseClicked();
}
