// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/RadioButtonUnit.h"

#include "window/ClickActions.h"

#include <QRadioButton>

namespace {

// How a screen reader says a selected radio button.
constexpr auto spokenRole = " 单选按钮 ";
constexpr auto spokenChecked = "已选中";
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
    ClickActions::takeActionsAsClicks(radio());
    QObject::connect(radio(), &QRadioButton::clicked, radio(), [this] { raiseClicked(); });
}

QRadioButton* RadioButtonUnit::radio() const { return static_cast<QRadioButton*>(widget()); }

bool RadioButtonUnit::checked() const { return radio()->isChecked(); }

void RadioButtonUnit::setChecked(bool checked) { radio()->setChecked(checked); }

void RadioButtonUnit::select()
{
    radio()->setChecked(true);
    radio()->setFocus(Qt::TabFocusReason);
    raiseClicked();
}

void RadioButtonUnit::raiseClicked()
{
    announce(radio()->text() + QString::fromUtf8(spokenRole) + QString::fromUtf8(spokenChecked));
    if (onClicked)
        onClicked();
}
