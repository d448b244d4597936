// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CheckBoxUnit.h"

#include <QCheckBox>

CheckBoxUnit::CheckBoxUnit(QWidget* parent, const Text& caption)
    : Unit(new QCheckBox(toQString(caption), parent))
{
    QObject::connect(checkBox(), &QCheckBox::clicked, checkBox(), [this] {
        if (onClicked)
            onClicked();
    });
}

QCheckBox* CheckBoxUnit::checkBox() const { return static_cast<QCheckBox*>(widget()); }

bool CheckBoxUnit::checked() const { return checkBox()->isChecked(); }

void CheckBoxUnit::setChecked(bool checked) { checkBox()->setChecked(checked); }

void CheckBoxUnit::setLook(QColor text, QColor background)
{
    checkBox()->setAutoFillBackground(true);
    setColours(checkBox(), text, background);
}
