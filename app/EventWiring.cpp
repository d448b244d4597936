// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EventWiring.h"

#include "aids/ForegroundKeeper.h"
#include "aids/HelpCommands.h"
#include "aids/PinyinHint.h"
#include "aids/SpokenPrompt.h"
#include "drill/Answers.h"
#include "drill/SessionClock.h"
#include "drill/WordSets.h"
#include "window/MainWindow.h"

// Assigns the callbacks through which clicks, typing, menu choices and timer ticks reach the drill
// and its aids. Nothing runs here; the window's units call the lambdas later. The lambdas refer to
// the handler objects themselves and not to h, so the Handlers value may be a temporary, but those
// objects must exist for as long as events can fire. The two std::function members are copied into
// the window and its quit item.
void wireEvents(MainWindow& w, const Handlers& h)
{
    // unit or menu item              event                 handler
    w.onCreated = h.onMainWindowCreated;
    w.退出菜单项.onChosen = h.quitProgram;
    // Each lambda keeps its own copy of row, so the item at index 2 calls chooseLimit(2) even
    // after the loop has ended.
    for (std::size_t row = 0; row < w.时间限制菜单项.size(); ++row)
        w.时间限制菜单项[row]->onChosen = [&c = h.clock, row] { c.chooseLimit(row); };
    w.关于菜单项.onChosen = [&a = h.help] { a.showAbout(); };
    w.查看帮助菜单项.onChosen = [&a = h.help] { a.viewHelp(); };
    for (std::size_t row = 0; row < w.字数单选框.size(); ++row)
        w.字数单选框[row]->onClicked = [&s = h.wordSets, row] { s.chooseWordSet(row); };
    w.初始化按钮.onClicked = [&s = h.wordSets] { s.loadWordSet(); };
    w.换字词.onClicked = [&s = h.wordSets] { s.showNextItem(); };
    w.文字输入编辑框.onContentChanged = [&a = h.answers] { a.judgeInput(); };
    w.文字输入编辑框.onCharacterTyped = [&a = h.answers](int) { a.rememberTrimmedInput(); };
    w.文字输入编辑框.onKeyPressed = [&c = h.clock](int, int) { c.keyPressedInInput(); };
    w.计数时钟.onTick = [&a = h.answers] { a.awardFlower(); };
    w.计时时钟.onTick = [&c = h.clock] { c.tick(); };
    w.重开始.onLeftButtonReleased = [&c = h.clock](int, int, int) { c.restart(); };
    w.发音时钟.onTick = [&p = h.prompt] { p.speakItem(); };
    w.控制发音选择框.onClicked = [&p = h.prompt] { p.refocusInput(); };
    w.拼音选择选择框.onClicked = [&p = h.hint] { p.togglePinyinLabels(); };
    w.窗口置顶时钟.onTick = [&k = h.keeper] { k.keeperTick(); };
    w.控制帮助时钟.onTick = [&k = h.keeper] { k.helpWatchTick(); };
    w.超级链接框1.onLeftButtonPressed = [&a = h.help](int, int, int) { a.openWebLink(); };
    // The wrong count's feedback and a press on the judgement picture have
    // empty handlers: the picture drags the window instead.
}
