// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TransparentLabelUnit.h"

#include <QLabel>

TransparentLabelUnit::TransparentLabelUnit(QWidget* parent, const QString& accessibleName)
    : Unit(new QLabel(parent))
{
    label()->setTextFormat(Qt::PlainText);
    // Without a filled background Qt paints the window beneath first.
    label()->setAutoFillBackground(false);
    label()->setAttribute(Qt::WA_TranslucentBackground);
    label()->setWordWrap(false);
    label()->setAccessibleName(accessibleName);
}

QLabel* TransparentLabelUnit::label() const { return static_cast<QLabel*>(widget()); }

Text TransparentLabelUnit::caption() const { return m_caption; }

void TransparentLabelUnit::setCaption(const Text& caption)
{
    m_caption = caption;
    const QString shown = toQString(caption);
    label()->setText(shown);
    label()->setAccessibleDescription(shown);
}

void TransparentLabelUnit::setLook(const QFont& font, QColor text, Qt::Alignment alignment)
{
    label()->setFont(font);
    setColours(label(), text, QColor());
    label()->setAlignment(alignment);
}
