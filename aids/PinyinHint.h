// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindow;

// The pinyin hint beside a single character: its reading in lower and
// upper case, shown while the pinyin check box is checked.
class PinyinHint {
public:
    explicit PinyinHint(MainWindow& window);

    // Writes the current item's pinyin into the two letter labels, whether
    // they are shown or not, and shows the check box.
    void fillHint();
    // The pinyin check box was clicked.
    void togglePinyinLabels();
    // Shows or hides the two letter labels and their headings together.
    void showLabels(bool shown);

private:
    MainWindow& m_window;
};
