// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class MainWindow;
class WordSets;
class Answers;
class SessionClock;
class SpokenPrompt;
class PinyinHint;
class ForegroundKeeper;
class HelpCommands;

// Every handler the window's events run.
struct Handlers {
    WordSets& wordSets;
    Answers& answers;
    SessionClock& clock;
    SpokenPrompt& prompt;
    PinyinHint& hint;
    ForegroundKeeper& keeper;
    HelpCommands& help;
    std::function<void()> onMainWindowCreated;
    std::function<void()> quitProgram;
};

// Binds the window's, its units' and its menu items' events to their
// handlers, once; the wiring never changes afterwards.
void wireEvents(MainWindow& window, const Handlers& handlers);
