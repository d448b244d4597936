// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

class QLabel;

// Text drawn straight onto the window: no background of its own, so the
// area beneath is repainted before the new text and no trace of the old
// caption stays.
class TransparentLabelUnit : public Unit {
public:
    TransparentLabelUnit(QWidget* parent, const QString& accessibleName);

    Text caption() const;
    void setCaption(const Text& caption);

    void setLook(const QFont& font, QColor text, Qt::Alignment alignment);

private:
    QLabel* label() const;
    Text m_caption;
};
