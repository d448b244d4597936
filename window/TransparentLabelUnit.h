// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/CaptionUnit.h"

// Text drawn straight onto the window: no background of its own, so the
// area beneath is repainted before the new text and no trace of the old
// caption stays.
class TransparentLabelUnit : public CaptionUnit {
public:
    TransparentLabelUnit(QWidget* parent, const QString& kind);

    void setLook(const QFont& font, QColor text, Qt::Alignment alignment);
};
