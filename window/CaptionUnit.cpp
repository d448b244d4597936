// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CaptionUnit.h"

#include <QLabel>

namespace {

// Both label kinds draw their caption on one line, as the input box shows its
// text: a line break or another control character (a word file written with
// CR LF gives items such as "地\r\n") is drawn as a space, never as a break.
QString oneLine(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t') || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

} // namespace

CaptionUnit::CaptionUnit(QWidget* parent, const QString& kind)
    : Unit(new QLabel(parent))
{
    label()->setTextFormat(Qt::PlainText);
    label()->setAccessibleDescription(kind);
}

QLabel* CaptionUnit::label() const { return static_cast<QLabel*>(widget()); }

void CaptionUnit::setCaption(const Text& caption)
{
    // The clock and the counts write their captions again and again, mostly
    // unchanged: only a change reaches the label and assistive technology.
    const bool changed = !m_written || caption != m_caption;
    if (!changed && !announces())
        return;
    const QString shown = oneLine(toQString(caption));
    if (visible())
        announce(shown);
    if (!changed)
        return;
    m_written = true;
    m_caption = caption;
    label()->setText(shown);
}
