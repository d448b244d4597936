// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindow;
struct DrillState;
class RandomDraw;
class PinyinHint;

// The four word sets and the drill item: the mode handlers switch sets,
// loadWordSet puts a word file into the word store, and showNextItem draws
// a random item out of it and shows it.
class WordSets {
public:
    WordSets(MainWindow& window, DrillState& state, RandomDraw& random, PinyinHint& hint);

    void chooseSingleCharacters();
    void chooseTwoCharacterWords();
    void chooseThreeCharacterWords();
    void chooseFourCharacterWords();

    void loadWordSet();
    void showNextItem();

private:
    void chooseMode(int itemBytes);

    MainWindow& m_window;
    DrillState& m_state;
    RandomDraw& m_random;
    PinyinHint& m_hint;
};
