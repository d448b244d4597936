// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/Unit.h"

#include <memory>

class QLineEdit;
class ByteLimitValidator;
class InputLineEdit;

// A single-line edit box, the learner's input box. It is the one place that
// knows about input methods: a commit is content, the text still being
// composed is not. Every change of the content, by the learner or by a
// program write, raises content-changed once.
class EditBoxUnit : public Unit {
public:
    EditBoxUnit(QWidget* parent, const QString& accessibleName);
    ~EditBoxUnit() override;

    Text content() const;
    // Replaces the text, then raises content-changed inside the write, also
    // when the text is the same.
    void setContent(const Text& content);
    // Puts the caret at the end and inserts the text there.
    void append(const Text& text);

    // Bytes; 0 means no limit. Limits the learner's edits, never a write.
    void setMaximumLength(int bytes);
    int maximumLength() const;

    // The selection stays while the box is unfocused, hidden until the focus
    // comes back. -1 puts the caret at the end (and the stored length to 0).
    void setSelectionStart(int byteOffset);
    // -1 selects the whole content from its first byte.
    void setSelectionLength(int bytes);
    Text selectedText() const;

    void setBackgroundColour(QColor colour);
    void setLook(const QFont& font, QColor text, QColor background);

    std::function<void()> onContentChanged;

    // Throws the input method's composition in progress away: nothing of it
    // goes into the box, now or when the focus moves on, so nothing of it is
    // judged. The learner has clicked another unit.
    void dropComposition();

    QLineEdit* lineEdit() const;
    // What the box draws: its text and the input method's composition.
    QString shownText() const;

private:
    InputLineEdit* inputLineEdit() const;
    void applySelection();
    void resetComposition();
    void userEdited();
    void raiseContentChanged();

    // Held here, not as the box's child: each check of a radio searches
    // every object below the window for the radio's group, and a validator
    // met there alone would bring 64 KiB more of Qt's code in at start.
    std::unique_ptr<ByteLimitValidator> m_validator;
    int m_selectionStart = 0;
    int m_selectionLength = 0;
};
