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
    // The clock and the counts write their captions again and again, mostly
    // unchanged: only a change reaches the label and assistive technology.
    if (m_written && caption == m_caption)
        return;
    m_written = true;
    m_caption = caption;
    const QString shown = toQString(caption);
    label()->setText(shown);
    label()->setAccessibleDescription(shown);
}
