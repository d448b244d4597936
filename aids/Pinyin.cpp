// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/Pinyin.h"

#include "aids/PinyinTable.h"

#include <algorithm>

namespace {
constexpr int firstReadingNumber = 1;
constexpr std::size_t characterBytes = 2;
} // namespace

Text pinyinOf(std::string_view text, int readingNumber)
{
    if (text.size() < characterBytes)
        return {};
    // Bytes of a GB2312 character are above 0x7F and would be negative where char is signed.
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto trail = static_cast<unsigned char>(text[1]);
    if (!PinyinTable::holds(lead, trail))
        return {};
    // Readings 0 and -3 both become 1; a number above maxReadings gives the empty text instead.
    const int number = std::max(readingNumber, firstReadingNumber);
    if (number > PinyinTable::maxReadings)
        return {};
    return Text(PinyinTable::reading(PinyinTable::indexOf(lead, trail), number));
}
