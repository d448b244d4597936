// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

// The edit box's maximum length in GBK bytes. Every edit by the learner
// (typing, an input-method commit, paste, drop, undo) passes here: the
// inserted text becomes what the box holds of it, so a character GBK lacks
// shows as the "?" it is held as; what does not fit is cut at a character
// boundary, and an edit of which nothing fits is refused. The cost is linear
// in the length of what was inserted. Program writes bypass the limit.
class ByteLimitValidator : public QValidator {
public:
    using QValidator::QValidator;

    void setLimit(int bytes) { m_limit = bytes < 0 ? 0 : bytes; }
    int limit() const { return m_limit; }
    // The box's text before the edit being validated.
    void setPrevious(const QString& text) { m_previous = text; }
    void setBypassed(bool bypassed) { m_bypassed = bypassed; }
    // Whether the last edit validated was refused as a whole.
    bool lastEditRefused() const { return m_refused; }

    State validate(QString& input, int& pos) const override;

private:
    int m_limit = 0;
    QString m_previous;
    bool m_bypassed = false;
    mutable bool m_refused = false;
};
