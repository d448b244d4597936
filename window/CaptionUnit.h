// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

class QLabel;

// What the two label kinds share: a caption of GBK bytes, shown as plain
// text (items come from files). Assistive technology reads the caption as
// the label's name (a screen reader's flat review finds it there) and what
// the unit is (当前字词, 正确数, ...) as its description.
class CaptionUnit : public Unit {
public:
    CaptionUnit(QWidget* parent, const QString& kind);

    // The caption as written, bytes unchanged.
    Text caption() const { return m_caption; }
    // Writes the caption; a label that announces (setAnnouncer) says each
    // caption written while it is shown, also one written again unchanged.
    void setCaption(const Text& caption);

protected:
    QLabel* label() const;

private:
    Text m_caption;
    bool m_written = false;
};
