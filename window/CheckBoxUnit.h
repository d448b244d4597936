// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

class QCheckBox;

// A standard auto check box: a click or Space toggles the mark, then raises
// clicked. A program write of the mark raises nothing. A check box that
// announces (setAnnouncer) says its caption, role and mark after each click.
class CheckBoxUnit : public Unit {
public:
    CheckBoxUnit(QWidget* parent, const Text& caption);

    bool checked() const;
    void setChecked(bool checked);
    void setLook(QColor text, QColor background);

    std::function<void()> onClicked;

private:
    QCheckBox* checkBox() const;
};
