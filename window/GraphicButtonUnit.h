// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

#include <QPixmap>

// A button drawn only from its picture: at natural size from its top-left
// corner, on white, cut to the button's size. The reward flowers are two.
class GraphicButtonUnit : public Unit {
public:
    GraphicButtonUnit(QWidget* parent, const QString& accessibleName, const QPixmap& picture);
};
