// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CheckBoxUnit.h"

#include <QWidget>

// Builds a ToggleUnit of the check box kind.
CheckBoxUnit::CheckBoxUnit(QWidget* parent, const Text& caption)
    : ToggleUnit(parent, caption, Kind::checkBox)
{
}

void CheckBoxUnit::setLook(QColor text, QColor background)
{
    // Without auto-fill Qt would not paint the palette's background behind the box.
    widget()->setAutoFillBackground(true);
    setColours(widget(), text, background);
}
