// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MultiLineEditBoxUnit.h"

#include <QPlainTextEdit>

#include <algorithm>

namespace {

// The unit's own widget: the text edit, once made, fills it, and takes its
// font, colours, enabled state and focus from it.
class EditFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The focus proxy is the text edit, null until textEdit() makes it; a resize before then
        // has nothing to fit.
        if (QWidget* edit = focusProxy())
            edit->setGeometry(rect());
    }
};

} // namespace

MultiLineEditBoxUnit::MultiLineEditBoxUnit(QWidget* parent, const QString& accessibleName)
    : Unit(new EditFrame(parent))
{
    widget()->setAccessibleName(accessibleName);
}

QPlainTextEdit* MultiLineEditBoxUnit::textEdit()
{
    if (!m_textEdit) {
        m_textEdit = new QPlainTextEdit(widget());
        m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_textEdit->setAccessibleName(widget()->accessibleName());
        // Resize events reach the edit only from the next size change on, so it takes the frame's
        // present size here.
        m_textEdit->setGeometry(widget()->rect());
        widget()->setFocusProxy(m_textEdit);
    }
    return m_textEdit;
}

// The selection keeps its offsets across a write; selectedText() fits them to the new bytes.
void MultiLineEditBoxUnit::setContent(Text content)
{
    m_content = std::move(content);
    // A hidden box skips the copy into the widget; setVisible(true) makes up for it.
    if (visible())
        showContent();
    if (onContentChanged)
        onContentChanged();
}

// A negative offset puts an empty selection at the end: with 10 bytes, -1 gives start 10, length
// 0. Other offsets leave the length as it was.
void MultiLineEditBoxUnit::setSelectionStart(int byteOffset)
{
    if (byteOffset < 0) {
        m_selectionStart = textLength(m_content);
        m_selectionLength = 0;
        return;
    }
    m_selectionStart = byteOffset;
}

// A negative length selects everything, overwriting the start set before.
void MultiLineEditBoxUnit::setSelectionLength(int bytes)
{
    if (bytes < 0) {
        m_selectionStart = 0;
        m_selectionLength = textLength(m_content);
        return;
    }
    m_selectionLength = bytes;
}

Text MultiLineEditBoxUnit::selectedText() const
{
    // The setters store offsets unchecked, so both are clamped here: of 10 bytes, start 8 and
    // length 5 give the last 2, and start 12 gives an empty text.
    const auto size = m_content.size();
    const auto from = std::min<std::size_t>(static_cast<std::size_t>(std::max(m_selectionStart, 0)), size);
    const auto length
        = std::min<std::size_t>(static_cast<std::size_t>(std::max(m_selectionLength, 0)), size - from);
    return m_content.substr(from, length);
}

void MultiLineEditBoxUnit::setBackgroundColour(QColor colour) { setColours(widget(), QColor(), colour); }

void MultiLineEditBoxUnit::setLook(const QFont& font, QColor text, QColor background)
{
    widget()->setFont(font);
    setColours(widget(), text, background);
}

void MultiLineEditBoxUnit::setVisible(bool visible)
{
    if (visible)
        showContent();
    Unit::setVisible(visible);
}

void MultiLineEditBoxUnit::showContent() { textEdit()->setPlainText(toQString(m_content)); }
