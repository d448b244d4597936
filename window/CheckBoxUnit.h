// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/ToggleUnit.h"

// A standard auto check box: a click or Space toggles the mark, then raises
// clicked (ToggleUnit).
class CheckBoxUnit : public ToggleUnit {
public:
    CheckBoxUnit(QWidget* parent, const Text& caption);

    void setLook(QColor text, QColor background);
};
