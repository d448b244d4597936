// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/EditBoxUnit.h"

#include "window/ByteLimitValidator.h"
#include "window/KeyCodes.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

// The character position in `text` where `byteOffset` GBK bytes have passed.
int characterPosition(const QString& text, int byteOffset)
{
    int bytes = 0;
    qsizetype at = 0;
    while (at < text.size() && bytes < byteOffset) {
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        bytes += textLength(toText(text.mid(at, length)));
        at += length;
    }
    return static_cast<int>(at);
}

// The line edit that tells when an input method takes a key: the keys
// themselves may never reach the box, only what the method composes and
// commits.
class InputLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onInputMethodKey;

protected:
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const bool composing = !event->preeditString().isEmpty() || !event->commitString().isEmpty();
        if (composing && onInputMethodKey)
            onInputMethodKey();
        QLineEdit::inputMethodEvent(event);
        // A composition taken back must leave nothing behind: Qt's ibus plugin
        // keeps its copy of the old text and commits it when the focus moves.
        if (!composing && event->replacementLength() == 0)
            QGuiApplication::inputMethod()->reset();
    }
};

} // namespace

EditBoxUnit::EditBoxUnit(QWidget* parent, const QString& accessibleName)
    : Unit(new InputLineEdit(parent))
    , m_validator(new ByteLimitValidator(widget()))
{
    // A key taken by an input method still counts as a key pressed here.
    static_cast<InputLineEdit*>(widget())->onInputMethodKey = [this] {
        if (onKeyPressed)
            onKeyPressed(KeyCodes::processKey, 0);
    };
    lineEdit()->setValidator(m_validator);
    lineEdit()->setAccessibleName(accessibleName);
    QObject::connect(lineEdit(), &QLineEdit::textEdited, lineEdit(), [this] { userEdited(); });
    QObject::connect(lineEdit(), &QLineEdit::textChanged, lineEdit(),
                     [this](const QString& text) { m_validator->setPrevious(text); });
}

QLineEdit* EditBoxUnit::lineEdit() const { return static_cast<QLineEdit*>(widget()); }

Text EditBoxUnit::content() const { return toText(lineEdit()->text()); }

void EditBoxUnit::setContent(const Text& content)
{
    resetComposition();
    m_validator->setBypassed(true);
    lineEdit()->setText(toQString(content));
    m_validator->setBypassed(false);
    raiseContentChanged();
}

void EditBoxUnit::append(const Text& text)
{
    lineEdit()->end(false);
    if (text.empty())
        return;
    resetComposition();
    m_validator->setBypassed(true);
    lineEdit()->insert(toQString(text));
    m_validator->setBypassed(false);
    raiseContentChanged();
}

void EditBoxUnit::setMaximumLength(int bytes) { m_validator->setLimit(bytes); }

int EditBoxUnit::maximumLength() const { return m_validator->limit(); }

void EditBoxUnit::setSelectionStart(int byteOffset)
{
    if (byteOffset < 0) {
        m_selectionStart = textLength(content());
        m_selectionLength = 0;
        lineEdit()->end(false);
        return;
    }
    m_selectionStart = byteOffset;
    applySelection();
}

void EditBoxUnit::setSelectionLength(int bytes)
{
    if (bytes < 0) {
        m_selectionStart = 0;
        m_selectionLength = textLength(content());
        lineEdit()->selectAll();
        return;
    }
    m_selectionLength = bytes;
    applySelection();
}

void EditBoxUnit::applySelection()
{
    const QString text = lineEdit()->text();
    const int from = characterPosition(text, m_selectionStart);
    const int to = characterPosition(text, m_selectionStart + m_selectionLength);
    // The caret ends at the far end of the selection, scrolled into view.
    lineEdit()->setSelection(from, to - from);
}

Text EditBoxUnit::selectedText() const { return toText(lineEdit()->selectedText()); }

void EditBoxUnit::setBackgroundColour(QColor colour) { setColours(lineEdit(), QColor(), colour); }

void EditBoxUnit::setLook(const QFont& font, QColor text, QColor background)
{
    lineEdit()->setFont(font);
    setColours(lineEdit(), text, background);
}

void EditBoxUnit::resetComposition()
{
    // A composition in progress must not come back into the rewritten box.
    if (lineEdit()->hasFocus())
        QGuiApplication::inputMethod()->reset();
}

void EditBoxUnit::userEdited()
{
    // Qt reports an edit even when the limit refused it and the text stayed.
    if (m_validator->lastEditRefused())
        return;
    raiseContentChanged();
}

void EditBoxUnit::raiseContentChanged()
{
    if (onContentChanged)
        onContentChanged();
}
