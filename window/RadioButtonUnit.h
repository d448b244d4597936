// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/ToggleUnit.h"

// A standard auto radio button: a click selects it and clears the other
// radios of the window, then raises clicked (ToggleUnit), also when it was
// selected already. The window's arrow keys select it through select().
class RadioButtonUnit : public ToggleUnit {
public:
    RadioButtonUnit(QWidget* parent, const Text& caption);

    // Selects the radio, gives it the focus and raises clicked, as an arrow
    // key moving onto it does.
    void select();
};
