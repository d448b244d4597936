// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/TransparentLabelUnit.h"

#include <QLabel>

TransparentLabelUnit::TransparentLabelUnit(QWidget* parent, const QString& kind)
    : CaptionUnit(parent, kind)
{
    // Without a filled background Qt paints the window beneath first.
    label()->setAutoFillBackground(false);
    label()->setAttribute(Qt::WA_TranslucentBackground);
    label()->setWordWrap(false);
}

void TransparentLabelUnit::setLook(const QFont& font, QColor text, Qt::Alignment alignment)
{
    label()->setFont(font);
    setColours(label(), text, QColor());
    label()->setAlignment(alignment);
}
