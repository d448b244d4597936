// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ByteLimitValidator.h"

#include "platform/Text.h"

namespace {
int byteLength(const QString& text) { return textLength(toText(text)); }
} // namespace

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const
{
    m_refused = false;
    if (m_bypassed || m_limit == 0 || byteLength(input) <= m_limit)
        return Acceptable;

    // Find what the edit inserted: the part between what it kept in front
    // and behind.
    qsizetype front = 0;
    while (front < input.size() && front < m_previous.size() && input[front] == m_previous[front])
        ++front;
    qsizetype back = 0;
    while (back < input.size() - front && back < m_previous.size() - front
           && input[input.size() - 1 - back] == m_previous[m_previous.size() - 1 - back])
        ++back;
    QString inserted = input.mid(front, input.size() - front - back);
    const QString kept = input.left(front) + input.right(back);

    // Cut whole characters from the end of the inserted text until it fits.
    while (!inserted.isEmpty() && byteLength(kept) + byteLength(inserted) > m_limit) {
        qsizetype cut = inserted.size() - 1;
        if (cut > 0 && inserted[cut].isLowSurrogate() && inserted[cut - 1].isHighSurrogate())
            --cut;
        inserted.truncate(cut);
    }
    const QString result = input.left(front) + inserted + input.right(back);
    if (result == m_previous) {
        m_refused = true;
        return Invalid;
    }
    input = result;
    pos = static_cast<int>(front + inserted.size());
    return Acceptable;
}
