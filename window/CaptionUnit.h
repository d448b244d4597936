// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

class QLabel;

// What the two label kinds share: a caption of GBK bytes, shown as plain
// text (items come from files) and told to assistive technology.
class CaptionUnit : public Unit {
public:
    CaptionUnit(QWidget* parent, const QString& accessibleName);

    // The caption as written, bytes unchanged.
    Text caption() const { return m_caption; }
    void setCaption(const Text& caption);

protected:
    QLabel* label() const;

private:
    Text m_caption;
    bool m_written = false;
};
