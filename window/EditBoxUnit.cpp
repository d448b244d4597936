// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/EditBoxUnit.h"

#include "window/ByteLimitValidator.h"
#include "window/KeyCodes.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTimer>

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

} // namespace

// The line edit that tells when an input method takes a key: the keys
// themselves may never reach the box, only what the method composes and
// commits. It also keeps its selection while it is unfocused, only hidden,
// and shows it again when the focus comes back: after a wrong answer, a click
// on a button or a check box must not keep the next typing from replacing it.
class InputLineEdit : public QLineEdit {
public:
    explicit InputLineEdit(QWidget* parent)
        : QLineEdit(parent)
    {
        // A new text drops the selection, a hidden one too.
        connect(this, &QLineEdit::textChanged, this, [this] { m_hidden = {}; });
    }
    std::function<void()> onInputMethodKey;

    // After a selection or caret written from the program: hidden while unfocused.
    void selectionWritten()
    {
        m_hidden = {};
        if (!hasFocus())
            hideSelection();
    }

    // The input method's composition, drawn at the caret.
    QString preedit() const { return m_preedit; }

    void dropComposition()
    {
        if (m_preedit.isEmpty())
            return;
        // Whatever the input method still sends of it, at once or when Qt
        // moves the focus on (it commits a composition then), is dropped
        // until the events of the click that threw it away are done.
        m_dropping = true;
        QTimer::singleShot(0, this, [this] { m_dropping = false; });
        QInputMethodEvent nothing;
        QLineEdit::inputMethodEvent(&nothing);
        m_preedit.clear();
        QGuiApplication::inputMethod()->reset();
    }

    // The selected text, shown or hidden.
    QString heldSelectedText() const
    {
        return m_hidden.length > 0 ? text().mid(m_hidden.start, m_hidden.length) : selectedText();
    }

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        const Selection held = shownSelection();
        QLineEdit::focusOutEvent(event); // drops the selection, unless a menu opens or the window goes
        // While a menu is open the box still has the focus to the learner.
        if (event->reason() != Qt::PopupFocusReason)
            hideSelection(held);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        if (m_hidden.length > 0) {
            if (m_hidden.backwards)
                setSelection(m_hidden.start + m_hidden.length, -m_hidden.length);
            else
                setSelection(m_hidden.start, m_hidden.length);
        }
        m_hidden = {};
        QLineEdit::focusInEvent(event);
    }

    bool event(QEvent* event) override
    {
        // While the input method composes, the mouse in the box leaves the
        // composition as it is: Qt's ibus plugin would commit it at a click.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (!m_preedit.isEmpty()) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return QLineEdit::event(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (m_dropping) {
            event->accept();
            return;
        }
        const bool composing = !event->preeditString().isEmpty() || !event->commitString().isEmpty();
        m_preedit = event->preeditString();
        if (composing && onInputMethodKey)
            onInputMethodKey();
        QLineEdit::inputMethodEvent(event);
        // A composition taken back must leave nothing behind: Qt's ibus plugin
        // keeps its copy of the old text and commits it when the focus moves.
        if (!composing && event->replacementLength() == 0)
            QGuiApplication::inputMethod()->reset();
    }

private:
    struct Selection {
        int start = 0;
        int length = 0;
        bool backwards = false; // the caret at its start
    };

    Selection shownSelection() const
    {
        return { selectionStart(), selectionLength(), cursorPosition() == selectionStart() };
    }

    void hideSelection(Selection held)
    {
        deselect();
        m_hidden = held.length > 0 ? held : Selection {};
    }
    void hideSelection() { hideSelection(shownSelection()); }

    Selection m_hidden;
    QString m_preedit;
    bool m_dropping = false;
};

EditBoxUnit::EditBoxUnit(QWidget* parent, const QString& accessibleName)
    : Unit(new InputLineEdit(parent))
    , m_validator(std::make_unique<ByteLimitValidator>())
{
    // A key taken by an input method still counts as a key pressed here.
    inputLineEdit()->onInputMethodKey = [this] {
        if (onKeyPressed)
            onKeyPressed(KeyCodes::processKey, 0);
    };
    lineEdit()->setValidator(m_validator.get());
    lineEdit()->setAccessibleName(accessibleName);
    QObject::connect(lineEdit(), &QLineEdit::textEdited, lineEdit(), [this] { userEdited(); });
    // The text the limit compares an edit with is the box's own: the signal's
    // copy is stale when a handler rewrote the box inside the edit it reports
    // (the space rule restores a wrong answer that way).
    QObject::connect(lineEdit(), &QLineEdit::textChanged, lineEdit(),
                     [this] { m_validator->setPrevious(lineEdit()->text()); });
}

EditBoxUnit::~EditBoxUnit() = default;

QLineEdit* EditBoxUnit::lineEdit() const { return static_cast<QLineEdit*>(widget()); }

InputLineEdit* EditBoxUnit::inputLineEdit() const { return static_cast<InputLineEdit*>(widget()); }

void EditBoxUnit::dropComposition() { inputLineEdit()->dropComposition(); }

QString EditBoxUnit::shownText() const { return lineEdit()->text() + inputLineEdit()->preedit(); }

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
    inputLineEdit()->selectionWritten();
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
        inputLineEdit()->selectionWritten();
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
        inputLineEdit()->selectionWritten();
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
    inputLineEdit()->selectionWritten();
}

Text EditBoxUnit::selectedText() const { return toText(inputLineEdit()->heldSelectedText()); }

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
