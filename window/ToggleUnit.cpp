// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ToggleUnit.h"

#include "window/ClickActions.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

// How a screen reader says the unit's kind and its mark.
constexpr auto spokenCheckBox = " 复选框 ";
constexpr auto spokenRadioButton = " 单选按钮 ";
constexpr auto spokenChecked = "已选中";
constexpr auto spokenUnchecked = "未选中";

// Takes a click anywhere on the unit, not only on the mark and the caption.
template <typename Button> class WholeUnit : public Button {
public:
    using Button::Button;

protected:
    // Position and rect() are both in the widget's own coordinates. Qt asks this on release as
    // well as on press, so letting go outside the unit does not click it.
    bool hitButton(const QPoint& position) const override { return this->rect().contains(position); }
};

} // namespace

// The cast gives both branches of the conditional one pointer type, as the two button classes are
// otherwise unrelated to the compiler.
ToggleUnit::ToggleUnit(QWidget* parent, const Text& caption, Kind kind)
    : Unit(kind == Kind::checkBox
               ? static_cast<QAbstractButton*>(new WholeUnit<QCheckBox>(toQString(caption), parent))
               : new WholeUnit<QRadioButton>(toQString(caption), parent))
    , m_kind(kind)
{
    ClickActions::takeActionsAsClicks(button());
    // Listens to clicked and not toggled: setChecked() emits only the latter, so a program write
    // stays silent, while clicking a radio button already marked still raises clicked.
    QObject::connect(button(), &QAbstractButton::clicked, button(), [this] { raiseClicked(); });
}

QAbstractButton* ToggleUnit::button() const { return static_cast<QAbstractButton*>(widget()); }

bool ToggleUnit::checked() const { return button()->isChecked(); }

void ToggleUnit::setChecked(bool checked) { button()->setChecked(checked); }

void ToggleUnit::raiseClicked()
{
    // Qt has changed the mark before it emits clicked, so checked() is the new state. Speaking
    // before onClicked keeps the handler's own changes out of the text.
    announce(button()->text() + QString::fromUtf8(m_kind == Kind::checkBox ? spokenCheckBox : spokenRadioButton)
             + QString::fromUtf8(checked() ? spokenChecked : spokenUnchecked));
    if (onClicked)
        onClicked();
}
