// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

class QPlainTextEdit;

// A multi-line edit box that holds arbitrary bytes: the word store. Its
// slices may cut characters, so the content is kept as the bytes written and
// selections work on bytes. The text reaches the widget only while the box
// is visible, so megabytes of words never pass through a hidden layout; the
// text edit itself is made when the box is first shown, inside a bare frame
// that carries the unit's place, look and focus until then: a box that is
// never shown builds no text document at all.
class MultiLineEditBoxUnit : public Unit {
public:
    MultiLineEditBoxUnit(QWidget* parent, const QString& accessibleName);

    const Text& content() const { return m_content; }
    // Replaces the bytes, then raises content-changed inside the write.
    void setContent(Text content);

    void setSelectionStart(int byteOffset);
    void setSelectionLength(int bytes);
    Text selectedText() const;

    void setBackgroundColour(QColor colour);
    void setLook(const QFont& font, QColor text, QColor background);
    void setVisible(bool visible) override;

    std::function<void()> onContentChanged;

private:
    QPlainTextEdit* textEdit();
    void showContent();

    Text m_content;
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    QPlainTextEdit* m_textEdit = nullptr;
};
