// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ByteLimitValidator.h"

#include "platform/Text.h"

#include <algorithm>

namespace {

// The byte length of the character that starts at `at` in GBK text made by
// the codec: a lead byte is always followed by its trail byte there.
std::size_t characterBytes(const Text& text, std::size_t at)
{
    return isLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The longest run of whole characters from the start of `text` within `room` bytes.
std::size_t fittingBytes(const Text& text, std::size_t room)
{
    std::size_t fits = 0;
    while (fits < text.size()) {
        const std::size_t next = fits + characterBytes(text, fits);
        if (next > room)
            break;
        fits = next;
    }
    return fits;
}

} // namespace

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const
{
    m_refused = false;
    if (m_bypassed)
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
    const QString inserted = input.mid(front, input.size() - front - back);
    if (inserted.isEmpty())
        return Acceptable; // a deletion is never cut

    // The inserted text as the box holds it, encoded once: what GBK lacks is
    // "?" there, and the box shows that "?" too. Then as many whole characters
    // as the limit leaves room for.
    Text bytes = toText(inserted);
    if (m_limit != 0) {
        const int keptBytes = textLength(toText(input.left(front) + input.right(back)));
        const int room = std::max(m_limit - keptBytes, 0);
        bytes.resize(fittingBytes(bytes, static_cast<std::size_t>(room)));
    }
    const QString held = toQString(bytes);
    if (held == inserted)
        return Acceptable;
    const QString result = input.left(front) + held + input.right(back);
    if (result == m_previous) {
        m_refused = true;
        return Invalid;
    }
    input = result;
    pos = static_cast<int>(front + held.size());
    return Acceptable;
}
