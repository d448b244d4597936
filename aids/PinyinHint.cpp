// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/PinyinHint.h"

#include "aids/Pinyin.h"
#include "window/MainWindow.h"

namespace {
constexpr int firstReading = 1;
} // namespace

PinyinHint::PinyinHint(MainWindow& window)
    : m_window(window)
{
}

void PinyinHint::fillHint()
{
    // The lower-case label is written first because the next line reads its caption back to make
    // the upper-case form.
    m_window.小写字母透明标签.setCaption(pinyinOf(m_window.显示文字透明标签.caption(), firstReading));
    m_window.大写字母透明标签.setCaption(upperCaseForm(m_window.小写字母透明标签.caption()));
    m_window.拼音选择选择框.setVisible(true);
}

void PinyinHint::togglePinyinLabels()
{
    showLabels(m_window.拼音选择选择框.checked());
    // The click moved the focus to the check box; giving it back lets the learner type on without
    // another click.
    m_window.文字输入编辑框.setFocus();
}

void PinyinHint::showLabels(bool shown)
{
    for (TransparentLabelUnit* label : { &m_window.小写字母透明标签, &m_window.大写字母透明标签,
                                         &m_window.小写透明标签, &m_window.大写透明标签 })
        label->setVisible(shown);
}
