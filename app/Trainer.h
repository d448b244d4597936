// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aids/DrillState.h"
#include "platform/MonotonicClock.h"

#include <functional>
#include <memory>

class MainWindow;
class WindowSystem;
class MessageBox;
class EventWait;
class Shell;
class RandomDraw;
class SpeechEngine;
class WordSets;
class Answers;
class SessionClock;
class SpokenPrompt;
class PinyinHint;
class ForegroundKeeper;
class HelpCommands;

// What the trainer reaches outside itself through. The program passes the
// real services; tests pass recording ones.
struct PlatformServices {
    WindowSystem& windowSystem;
    MessageBox& messageBox;
    EventWait& wait;
    Shell& shell;
    RandomDraw& random;
    // Real time for the session clock.
    MonotonicClock clock;
    // Makes the speech engine; may give none. Called once, on a thread of
    // its own, when the learner first wants speech.
    std::function<std::unique_ptr<SpeechEngine>()> makeSpeechEngine;
};

// The whole trainer: its drill state, its window and the handlers wired to
// it, started in the order the program starts.
class Trainer {
public:
    explicit Trainer(const PlatformServices& services);
    // Runs the clean-up, once, however the program ends.
    ~Trainer();
    Trainer(const Trainer&) = delete;
    Trainer& operator=(const Trainer&) = delete;

    // The window's created event, then the window shown.
    void start();

    MainWindow& window() { return *m_window; }
    DrillState& state() { return m_state; }
    WordSets& wordSets() { return *m_wordSets; }
    Answers& answers() { return *m_answers; }
    SessionClock& clock() { return *m_clock; }
    SpokenPrompt& prompt() { return *m_prompt; }
    PinyinHint& hint() { return *m_hint; }
    ForegroundKeeper& keeper() { return *m_keeper; }
    HelpCommands& help() { return *m_help; }

    // Runs when "退出" is chosen; the program then ends with exit code 0.
    std::function<void()> onQuit;

    void createGlobals();
    void freeGlobals();
    void onMainWindowCreated();
    void quitProgram();

private:
    PlatformServices m_services;
    DrillState m_state;
    bool m_freed = false;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<PinyinHint> m_hint;
    std::unique_ptr<WordSets> m_wordSets;
    std::unique_ptr<Answers> m_answers;
    std::unique_ptr<SessionClock> m_clock;
    std::unique_ptr<SpokenPrompt> m_prompt;
    std::unique_ptr<ForegroundKeeper> m_keeper;
    std::unique_ptr<HelpCommands> m_help;
};
