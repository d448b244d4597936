// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

class QAbstractButton;

// What a check box and a radio button have in common: a mark that a click
// anywhere on the unit, not only on the mark and the caption, sets as Qt's
// own kind of button does (a screen reader's press or toggle action is such
// a click too), then raises clicked. A program write of the mark raises
// nothing. A unit that announces (setAnnouncer) says its caption, role and
// mark whenever it raises clicked.
class ToggleUnit : public Unit {
public:
    bool checked() const;
    void setChecked(bool checked);

    std::function<void()> onClicked;

protected:
    enum class Kind { checkBox, radioButton };
    ToggleUnit(QWidget* parent, const Text& caption, Kind kind);

    QAbstractButton* button() const;
    void raiseClicked();

private:
    Kind m_kind;
};
