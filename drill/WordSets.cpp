// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/WordSets.h"

#include "aids/DrillState.h"
#include "aids/PinyinHint.h"
#include "drill/WordFile.h"
#include "platform/RandomDraw.h"
#include "window/MainWindow.h"
#include "window/WordSetTable.h"

#include <algorithm>
#include <cmath>

// Switches the drill between word sets and puts a random item of the current one on show.
// chooseWordSet sets up the input box and hint labels and calls loadWordSet, which fills the store
// box and calls showNextItem to draw from it. The three share m_state.itemBytes: the later two
// find their table row by it, and it is also the width of an item in the store.
WordSets::WordSets(MainWindow& window, DrillState& state, RandomDraw& random, PinyinHint& hint)
    : m_window(window)
    , m_state(state)
    , m_random(random)
    , m_hint(hint)
{
}

void WordSets::chooseWordSet(std::size_t row)
{
    const WordSet& set = wordSetTable[row];
    // Must be set before loadWordSet runs, which picks the word file by this value and not by row.
    m_state.itemBytes = set.itemBytes;
    m_window.文字输入编辑框.setMaximumLength(set.itemBytes);
    if (set.pinyinHint) {
        m_window.拼音选择选择框.setVisible(true);
        m_hint.showLabels(m_window.拼音选择选择框.checked());
    } else {
        m_window.拼音选择选择框.setVisible(false);
        m_hint.showLabels(false);
    }
    loadWordSet();
}

void WordSets::loadWordSet()
{
    const QColor background = m_window.backgroundColour();
    m_window.载入字词编辑框.setBackgroundColour(background);
    for (LabelUnit* label : { &m_window.速度标签, &m_window.每分数标签, &m_window.正确率标签, &m_window.正确标签,
                              &m_window.错误标签 })
        label->setBackgroundColour(background);

    // Read anew every time: the learner may have changed the file. Only as
    // many items as the draw can reach are read and kept.
    const std::optional<std::size_t> row = wordSetRow(m_state.itemBytes);
    const auto reachableBytes
        = static_cast<std::size_t>(RandomDraw::outcomes) * static_cast<std::size_t>(m_state.itemBytes);
    // An item size without a table row gives an empty text, which still replaces the store's old
    // words.
    const Text words
        = row ? WordFile::read(QString::fromUtf8(wordSetTable[*row].wordFile), reachableBytes) : Text();
    m_window.载入字词编辑框.setContent(words);
    showNextItem();
}

void WordSets::showNextItem()
{
    MultiLineEditBoxUnit& store = m_window.载入字词编辑框;
    const int length = textLength(store.content());
    const int itemBytes = m_state.itemBytes;
    // Whole items only: 11 bytes of 4-byte items count as 2, and the last 3 bytes are never drawn.
    // A size of 0 counts as no items instead of dividing by zero.
    const double items = itemBytes != 0 ? std::floor(static_cast<double>(length) / itemBytes) : 0.0;

    m_random.reseed();
    const int drawn = m_random.between(1, static_cast<int>(std::min(items, 2147483647.0)));
    // Item numbers start at 1, offsets at 0: item 2 of 4 bytes starts at 2 * 4 - 4 = 4. A draw of
    // 0 would give -4, which the next line raises to 0.
    const double start = static_cast<double>(drawn) * itemBytes - itemBytes;
    store.setSelectionStart(std::max(static_cast<int>(std::trunc(start)), 0));
    store.setSelectionLength(itemBytes);
    m_window.显示文字透明标签.setCaption(store.selectedText());
    m_window.文字输入编辑框.setFocus();

    const std::optional<std::size_t> row = wordSetRow(itemBytes);
    if (row && wordSetTable[*row].pinyinHint) {
        m_hint.fillHint();
    } else {
        // Without this, the hint of a set shown earlier would stay beside the new item.
        m_window.小写字母透明标签.setCaption(Text());
        m_window.大写字母透明标签.setCaption(Text());
    }
}
