// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

class QRadioButton;

// A standard auto radio button: a click selects it and clears the other
// radios of the window, then raises clicked, also when it was selected
// already. The window's arrow keys select it through select(). A radio that
// announces (setAnnouncer) says its caption, role and mark whenever it
// raises clicked.
class RadioButtonUnit : public Unit {
public:
    RadioButtonUnit(QWidget* parent, const Text& caption);

    bool checked() const;
    void setChecked(bool checked);
    // Selects the radio, gives it the focus and raises clicked, as an arrow
    // key moving onto it does.
    void select();

    std::function<void()> onClicked;

private:
    QRadioButton* radio() const;
    void raiseClicked();
};
