// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Unit.h"

#include "window/Announcer.h"

#include <QWidget>

// Keeps a plain pointer that is never checked for null or deleted here, so the widget must exist
// for as long as the unit is used.
Unit::Unit(QWidget* widget)
    : m_widget(widget)
{
}

Unit::~Unit() = default;

// Reads the widget's own hidden flag; isVisible() would also be false while the window around it
// is not shown.
bool Unit::visible() const { return !m_widget->isHidden(); }

void Unit::setVisible(bool visible) { m_widget->setVisible(visible); }

bool Unit::enabled() const { return m_widget->isEnabled(); }

void Unit::setEnabled(bool enabled) { m_widget->setEnabled(enabled); }

void Unit::setGeometry(QRect geometry) { m_widget->setGeometry(geometry); }

void Unit::setFocus() { m_widget->setFocus(Qt::OtherFocusReason); }

bool Unit::hasFocus() const { return m_widget->hasFocus(); }

void Unit::announce(const QString& text) const
{
    if (m_announcer)
        m_announcer->announce(text);
}

// An invalid colour leaves its roles as they were: TransparentLabelUnit passes QColor() to set the
// text alone. Three roles are written for each colour because different kinds of widget paint with
// different ones.
void Unit::setColours(QWidget* widget, QColor text, QColor background)
{
    QPalette palette = widget->palette();
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::ButtonText, text);
    }
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Button, background);
    }
    widget->setPalette(palette);
}
