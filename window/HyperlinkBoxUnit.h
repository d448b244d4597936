// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

class QLabel;

// A one-line link text in the link colour, in the hover colour while the
// pointer is over it, with the pointing hand. It has no target of its own:
// a left press raises its event and that is all. Assistive technology reads
// the link text as its name and what it is (kind) as its description.
class HyperlinkBoxUnit : public Unit {
public:
    HyperlinkBoxUnit(QWidget* parent, const QString& kind, const Text& linkText);

    void setLook(const QFont& font, QColor normal, QColor hover, QColor background);
};
