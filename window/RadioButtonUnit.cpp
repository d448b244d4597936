// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/RadioButtonUnit.h"

#include <QRadioButton>

namespace {
// Takes a click anywhere on the unit, not only on the mark and the caption.
class WholeUnitRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};
} // namespace

RadioButtonUnit::RadioButtonUnit(QWidget* parent, const Text& caption)
    : Unit(new WholeUnitRadioButton(toQString(caption), parent))
{
    QObject::connect(radio(), &QRadioButton::clicked, radio(), [this] {
        if (onClicked)
            onClicked();
    });
}

QRadioButton* RadioButtonUnit::radio() const { return static_cast<QRadioButton*>(widget()); }

bool RadioButtonUnit::checked() const { return radio()->isChecked(); }

void RadioButtonUnit::setChecked(bool checked) { radio()->setChecked(checked); }

void RadioButtonUnit::select()
{
    radio()->setChecked(true);
    radio()->setFocus(Qt::TabFocusReason);
    if (onClicked)
        onClicked();
}
