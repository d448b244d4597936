// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

class MainWindow;
struct DrillState;
class RandomDraw;
class PinyinHint;

// The word sets of wordSetTable (window/WordSetTable.h) and the drill item:
// the mode handler switches sets, loadWordSet puts a word file into the word
// store, and showNextItem draws a random item out of it and shows it.
class WordSets {
public:
    WordSets(MainWindow& window, DrillState& state, RandomDraw& random, PinyinHint& hint);

    // The mode handler of the row-th set's radio.
    void chooseWordSet(std::size_t row);

    void loadWordSet();
    void showNextItem();

private:
    MainWindow& m_window;
    DrillState& m_state;
    RandomDraw& m_random;
    PinyinHint& m_hint;
};
