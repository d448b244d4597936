// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

class QPushButton;

// A standard push button. Clicked: the left button released over it after a
// press on it, or Space while it has the focus.
class ButtonUnit : public Unit {
public:
    ButtonUnit(QWidget* parent, const Text& caption);

    std::function<void()> onClicked;

private:
    QPushButton* button() const;
};
