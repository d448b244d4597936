// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CheckBoxUnit.h"

#include "window/ClickActions.h"

#include <QCheckBox>

namespace {

// How a screen reader says a check box and its mark.
constexpr auto spokenRole = " 复选框 ";
constexpr auto spokenChecked = "已选中";
constexpr auto spokenUnchecked = "未选中";
// Takes a click anywhere on the unit, not only on the mark and the caption.
class WholeUnitCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};
} // namespace

CheckBoxUnit::CheckBoxUnit(QWidget* parent, const Text& caption)
    : Unit(new WholeUnitCheckBox(toQString(caption), parent))
{
    ClickActions::takeActionsAsClicks(checkBox());
    QObject::connect(checkBox(), &QCheckBox::clicked, checkBox(), [this] {
        announce(checkBox()->text() + QString::fromUtf8(spokenRole)
                 + QString::fromUtf8(checked() ? spokenChecked : spokenUnchecked));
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
