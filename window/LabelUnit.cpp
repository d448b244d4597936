// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/LabelUnit.h"

#include <QLabel>

// Makes the caption label an opaque box: the constructor has it fill its own background, and
// setLook sets font, colours, alignment and frame. The two sunken borders differ only in line
// width, 2 pixels against 1.
LabelUnit::LabelUnit(QWidget* parent, const QString& kind)
    : CaptionUnit(parent, kind)
{
    label()->setAutoFillBackground(true);
}

// A default QColor is invalid rather than black, so it names no text colour.
void LabelUnit::setBackgroundColour(QColor colour) { setColours(label(), QColor(), colour); }

void LabelUnit::setLook(const QFont& font, QColor text, QColor background, Border border, Qt::Alignment alignment)
{
    label()->setFont(font);
    setColours(label(), text, background);
    label()->setAlignment(alignment);
    switch (border) {
    case Border::None:
        label()->setFrameStyle(QFrame::NoFrame);
        break;
    case Border::Sunken:
        label()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label()->setLineWidth(2);
        break;
    case Border::ThinSunken:
        label()->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label()->setLineWidth(1);
        break;
    }
}
