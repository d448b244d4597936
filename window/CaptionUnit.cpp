// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CaptionUnit.h"

#include <QLabel>

CaptionUnit::CaptionUnit(QWidget* parent, const QString& accessibleName)
    : Unit(new QLabel(parent))
{
    label()->setTextFormat(Qt::PlainText);
    label()->setAccessibleName(accessibleName);
}

QLabel* CaptionUnit::label() const { return static_cast<QLabel*>(widget()); }

void CaptionUnit::setCaption(const Text& caption)
{
    m_caption = caption;
    const QString shown = toQString(caption);
    label()->setText(shown);
    label()->setAccessibleDescription(shown);
}
