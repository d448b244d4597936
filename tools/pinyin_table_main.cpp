// SPDX-License-Identifier: GPL-3.0-or-later
// pinyin-table: prints the pinyin table for review, one code a line in UTF-8:
// the code, the character and its readings joined by "|" ("B0BC 凹 ao|wa").
// A character without a reading is printed with its code alone beside it; a
// code without a character as the code alone.
#include "aids/Pinyin.h"
#include "aids/PinyinTable.h"
#include "platform/Text.h"

#include <cstdio>
#include <string>

namespace {

constexpr unsigned char firstUncodedTrail = 0xFA; // D7FA..D7FE hold no character
constexpr unsigned char lastLevelOneLead = 0xD7;

bool isUncoded(unsigned char lead, unsigned char trail)
{
    return lead == lastLevelOneLead && trail >= firstUncodedTrail;
}

std::string lineOf(unsigned char lead, unsigned char trail)
{
    char code[8];
    std::snprintf(code, sizeof code, "%02X%02X", lead, trail);
    std::string line = code;
    if (isUncoded(lead, trail))
        return line;
    const Text character { static_cast<char>(lead), static_cast<char>(trail) };
    line += ' ';
    line += toQString(character).toUtf8().toStdString();
    std::string readings;
    for (int number = 1; number <= PinyinTable::maxReadings; ++number) {
        const Text reading = pinyinOf(character, number);
        if (reading.empty())
            break;
        readings += (readings.empty() ? "" : "|") + reading;
    }
    if (!readings.empty())
        line += ' ' + readings;
    return line;
}

} // namespace

int main()
{
    for (int lead = PinyinTable::firstLead; lead <= PinyinTable::lastLead; ++lead)
        for (int trail = PinyinTable::firstTrail; trail <= PinyinTable::lastTrail; ++trail)
            std::printf("%s\n", lineOf(lead, trail).c_str());
    return 0;
}
