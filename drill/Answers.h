// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindow;
struct DrillState;
class WordSets;

// Judges what the learner types against the current item, counts right and
// wrong answers, shows the judgement and the rewards, and brings the next
// item after a correct answer.
class Answers {
public:
    Answers(MainWindow& window, DrillState& state, WordSets& wordSets);

    // Before each typed character: the input as it was, trimmed.
    void rememberTrimmedInput();
    // After each change of the input: refuse spaces, judge a whole answer.
    void judgeInput();
    // The counting timer's first tick after a correct answer.
    void awardFlower();

private:
    void answerCorrect();
    void answerWrong();

    MainWindow& m_window;
    DrillState& m_state;
    WordSets& m_wordSets;
    // Set while judgeInput writes back the input it restored, so that the
    // write's own content-changed event judges nothing.
    bool m_restoring = false;
};
