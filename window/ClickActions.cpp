// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ClickActions.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

std::function<void(QWidget*)>& beforePress()
{
    static std::function<void(QWidget*)> hook;
    return hook;
}

QAccessible::Role roleOf(const QAbstractButton* button)
{
    if (qobject_cast<const QCheckBox*>(button))
        return QAccessible::CheckBox;
    if (qobject_cast<const QRadioButton*>(button))
        return QAccessible::RadioButton;
    return QAccessible::PushButton;
}

// A caption's mnemonic marks ("&&" stands for "&") are not spoken.
QString withoutMnemonic(const QString& caption)
{
    QString spoken;
    for (qsizetype at = 0; at < caption.size(); ++at) {
        if (caption[at] == u'&' && ++at == caption.size())
            break;
        spoken += caption[at];
    }
    return spoken;
}

// The focus a press gives, as Qt gives it to the window system's presses:
// to the nearest widget from the pressed one up that takes it by click.
void focusAsPressed(QWidget* pressed)
{
    for (QWidget* widget = pressed; widget; widget = widget->parentWidget()) {
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            widget->setFocus(Qt::MouseFocusReason);
            return;
        }
        // A click on a widget that has the focus (or on the window) leaves it there.
        if (widget->isWindow() || widget->hasFocus())
            return;
    }
}

// The learner's click at the middle of the button: the focus the press
// gives, then press and release, each through the application (the window's
// dispatch first) as the window system's would come.
void clickAtMiddle(QAbstractButton* button)
{
    if (beforePress())
        beforePress()(button);
    focusAsPressed(button);
    const QPointF middle = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(middle);
    QMouseEvent press(QEvent::MouseButtonPress, middle, middle, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, middle, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

class ClickableAccessible : public QAccessibleWidget {
public:
    explicit ClickableAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, roleOf(button))
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty())
            return withoutMnemonic(button()->text());
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (clickable())
            names << clickAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == clickAction()) {
            if (clickable())
                clickAtMiddle(button());
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    // What a click does to this kind of button, in the words of assistive technology.
    QString clickAction() const { return button()->isCheckable() ? toggleAction() : pressAction(); }

    // A click reaches only a button that is shown and enabled.
    bool clickable() const { return button()->isVisible() && button()->isEnabled(); }
};

} // namespace

void ClickActions::takeActionsAsClicks(QAbstractButton* button)
{
    // In Qt's cache from now on, in place of the face Qt's own widgets would
    // give the button; it goes when the button goes.
    QAccessible::registerAccessibleInterface(new ClickableAccessible(button));
}

void ClickActions::setBeforePress(std::function<void(QWidget* pressed)> hook) { beforePress() = std::move(hook); }
