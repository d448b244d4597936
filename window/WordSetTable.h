// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>

// One word set the learner can drill: how long its items are, the word file
// they come from, the caption of the radio button that chooses it, and
// whether the pinyin hint is offered with it (the pinyin table knows single
// characters only). Texts are UTF-8 in the source.
struct WordSet {
    // GBK bytes per item, two per Chinese character; also the input box's
    // maximum length while the set is drilled.
    int itemBytes;
    // The word file's name in 内容/.
    const char* wordFile;
    const char* radioCaption;
    bool pinyinHint;
};

// Every word set, in the order of its radio buttons from left to right,
// which is also their Tab and arrow-key order; the first is the one a
// session starts with. The window, the mode handler, the tests, the
// end-to-end drills and the word files' generator all read this one table:
// a new set is one more row here, its radio's place in the window template
// (modeRadioPlaces in window/MainWindow.cpp) and its word file in 内容/.
inline constexpr auto wordSetTable = std::to_array<WordSet>({
    { 2, "单字.txt", "一个字", true },
    { 4, "两字.txt", "两个字", false },
    { 6, "三字.txt", "三个字", false },
    { 8, "四字.txt", "四个字", false },
});

// The row of the set whose items are itemBytes long; none for a length no
// set has (0 before the first set is chosen).
constexpr std::optional<std::size_t> wordSetRow(int itemBytes)
{
    for (std::size_t row = 0; row < wordSetTable.size(); ++row)
        if (wordSetTable[row].itemBytes == itemBytes)
            return row;
    return std::nullopt;
}
