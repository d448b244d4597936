// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/CaptionUnit.h"

// Static text with its own background and an optional sunken border. A left
// press on it drags the window.
class LabelUnit : public CaptionUnit {
public:
    enum class Border { None, Sunken, ThinSunken };

    LabelUnit(QWidget* parent, const QString& kind);

    void setBackgroundColour(QColor colour);

    void setLook(const QFont& font, QColor text, QColor background, Border border, Qt::Alignment alignment);
    bool dragsWindow() const override { return true; }
};
