// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes and reading numbers to pinyinOf and checks what the
// hint relies on: only the first two bytes matter, a reading is a toneless
// lower-case syllable of a Chinese character, readings come first, second,
// third without gaps and without repeats, and numbers below 1 mean the first.
#include "aids/Pinyin.h"
#include "platform/Text.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int characterBytes = 2;
constexpr int readingsHeld = 3;
constexpr std::size_t longestSyllable = 6; // "zhuang", "chuang", "shuang"
constexpr char16_t firstIdeograph = 0x4E00;
constexpr char16_t lastIdeograph = 0x9FFF;

void require(bool promise, const char* what)
{
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

bool isSyllable(const Text& reading)
{
    return !reading.empty() && reading.size() <= longestSyllable
        && reading.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == Text::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int number = input.ConsumeIntegral<int>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    const Text reading = pinyinOf(text, number);
    if (text.size() >= characterBytes)
        require(reading == pinyinOf(text.substr(0, characterBytes), number), "only the first two bytes matter");
    else
        require(reading.empty(), "no character, no reading");
    if (number < 1)
        require(reading == pinyinOf(text, 1), "a number below 1 means the first reading");
    if (number > readingsHeld)
        require(reading.empty(), "at most three readings");
    if (!reading.empty())
        require(isSyllable(reading), "a reading is a toneless lower-case syllable");

    Text readings[readingsHeld];
    for (int n = 1; n <= readingsHeld; ++n)
        readings[n - 1] = pinyinOf(text, n);
    for (int n = 1; n < readingsHeld; ++n) {
        if (readings[n - 1].empty())
            require(readings[n].empty(), "no later reading after a missing one");
        for (int later = n; later < readingsHeld; ++later)
            require(readings[later].empty() || readings[later] != readings[n - 1], "no reading twice");
    }
    if (!readings[0].empty()) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const auto trail = static_cast<unsigned char>(text[1]);
        require(lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE,
                "readings only in GB2312's Chinese-character area");
        const QString character = toQString(text.substr(0, characterBytes));
        require(character.size() == 1 && character[0] >= QChar(firstIdeograph)
                    && character[0] <= QChar(lastIdeograph),
                "a code with a reading is a Chinese character");
    }
    return 0;
}
