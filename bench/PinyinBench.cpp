// SPDX-License-Identifier: GPL-3.0-or-later
// How fast pinyinOf answers: once per new single character in the drill,
// and for the whole table when pinyin-table prints it.
#include "aids/Pinyin.h"
#include "aids/PinyinTable.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> everyCode()
{
    std::vector<std::string> codes;
    for (int lead = PinyinTable::firstLead; lead <= PinyinTable::lastLead; ++lead)
        for (int trail = PinyinTable::firstTrail; trail <= PinyinTable::lastTrail; ++trail)
            codes.push_back({ static_cast<char>(lead), static_cast<char>(trail) });
    return codes;
}

// One character with one reading, the drill's case.
void firstReadingOfOneCharacter(benchmark::State& state)
{
    const std::string zhong = "\xD6\xD0"; // 中
    for (auto _ : state)
        benchmark::DoNotOptimize(pinyinOf(zhong, 1));
}
BENCHMARK(firstReadingOfOneCharacter);

// Every reading number of every code, as the table print asks for them.
void everyReadingOfEveryCode(benchmark::State& state)
{
    const auto codes = everyCode();
    for (auto _ : state)
        for (const auto& code : codes)
            for (int number = 1; number <= PinyinTable::maxReadings; ++number)
                benchmark::DoNotOptimize(pinyinOf(code, number));
    state.SetItemsProcessed(state.iterations() * codes.size() * PinyinTable::maxReadings);
}
BENCHMARK(everyReadingOfEveryCode);

// Text that is not a Chinese character, answered from the first two bytes.
void notAChineseCharacter(benchmark::State& state)
{
    const std::string ascii = "Ab";
    for (auto _ : state)
        benchmark::DoNotOptimize(pinyinOf(ascii, 1));
}
BENCHMARK(notAChineseCharacter);

} // namespace

BENCHMARK_MAIN();
