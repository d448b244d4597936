// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/HyperlinkBoxUnit.h"

#include <QEvent>
#include <QLabel>

namespace {

// Shows the link as a label whose text colour follows the pointer. The unit's setLook stores both
// colours in the label, and the label swaps them itself as enter and leave events arrive.
class LinkLabel : public QLabel {
public:
    using QLabel::QLabel;
    QColor normal;
    QColor hover;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            // Works on a copy of the current palette, so only the text colour changes.
            QPalette palette = this->palette();
            palette.setColor(QPalette::WindowText, event->type() == QEvent::Enter ? hover : normal);
            setPalette(palette);
        }
        return QLabel::event(event);
    }
};

} // namespace

HyperlinkBoxUnit::HyperlinkBoxUnit(QWidget* parent, const QString& kind, const Text& linkText)
    : Unit(new LinkLabel(parent))
{
    auto* label = static_cast<LinkLabel*>(widget());
    label->setTextFormat(Qt::PlainText);
    label->setText(toQString(linkText));
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    label->setAccessibleDescription(kind);
}

void HyperlinkBoxUnit::setLook(const QFont& font, QColor normal, QColor hover, QColor background)
{
    auto* label = static_cast<LinkLabel*>(widget());
    // Both are invalid colours until this call; event() reads them at the next enter or leave.
    label->normal = normal;
    label->hover = hover;
    label->setFont(font);
    label->setAutoFillBackground(true);
    setColours(label, normal, background);
}
