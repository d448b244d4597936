// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Trainer.h"

#include "aids/ForegroundKeeper.h"
#include "aids/HelpCommands.h"
#include "aids/PinyinHint.h"
#include "aids/SpeechObject.h"
#include "aids/SpokenPrompt.h"
#include "app/EventWiring.h"
#include "drill/Answers.h"
#include "drill/SessionClock.h"
#include "drill/WordSets.h"
#include "platform/SpeechEngine.h"
#include "window/ControlTheme.h"
#include "window/MainWindow.h"
#include "window/WordSetTable.h"

namespace {
constexpr int olivegreenScheme = 2;
} // namespace

Trainer::Trainer(const PlatformServices& services)
    : m_services(services)
{
    // Comes before the window because its timers run once it is built, and the speech tick looks
    // for speechVoice.
    createGlobals();
    // The window and its units from the template; its timers run from now.
    m_window = std::make_unique<MainWindow>(m_services.windowSystem);
    // The order follows the references: WordSets takes the hint, Answers takes the word sets, and
    // wireEvents needs them all.
    m_hint = std::make_unique<PinyinHint>(*m_window);
    m_wordSets = std::make_unique<WordSets>(*m_window, m_state, m_services.random, *m_hint);
    m_answers = std::make_unique<Answers>(*m_window, m_state, *m_wordSets);
    m_clock = std::make_unique<SessionClock>(*m_window, m_state, m_services.messageBox, m_services.clock);
    m_prompt = std::make_unique<SpokenPrompt>(*m_window, m_state);
    m_keeper = std::make_unique<ForegroundKeeper>(*m_window, m_state, m_services.windowSystem);
    m_help = std::make_unique<HelpCommands>(*m_window, m_services.messageBox, m_services.shell, m_services.wait,
                                            m_services.windowSystem);
    wireEvents(*m_window,
               Handlers { *m_wordSets, *m_answers, *m_clock, *m_prompt, *m_hint, *m_keeper, *m_help,
                          [this] { onMainWindowCreated(); }, [this] { quitProgram(); } });
}

Trainer::~Trainer()
{
    freeGlobals();
    // The window goes before the handlers. Left to member order it would go after them, and its
    // callbacks would for a while refer to destroyed objects.
    m_window.reset();
}

void Trainer::start() { m_window->createAndShow(); }

void Trainer::createGlobals()
{
    // A repeated call keeps the speech object already there.
    if (m_state.speechVoice)
        return;
    // The engine itself starts when the learner first wants speech.
    m_state.speechVoice = std::make_unique<SpeechObject>(SpeechObject::EngineMaker(m_services.makeSpeechEngine));
    // Only notes that a Chinese voice is wanted; no engine exists yet.
    m_state.speechVoice->create();
}

void Trainer::freeGlobals()
{
    // Both quitProgram() and the destructor come here, so after "退出" the second call does nothing.
    if (m_freed)
        return;
    m_freed = true;
    m_state.lastTrimmedInput.clear();
    if (m_state.speechVoice) {
        m_state.speechVoice->destroy();
        // Timers may still tick after this; the spoken prompt finds a null speechVoice and
        // returns.
        m_state.speechVoice.reset();
    }
    m_state.foregroundTitle.clear();
}

void Trainer::onMainWindowCreated()
{
    ControlTheme::switchOn(olivegreenScheme);
    // The template's first set, without running its handler.
    m_state.itemBytes = wordSetTable.front().itemBytes;
    // Loaded only after itemBytes is set, which is 0 until then.
    m_wordSets->loadWordSet();
}

void Trainer::quitProgram()
{
    // The clean-up comes first, so speech is let go before onQuit ends the event loop. An empty
    // onQuit is skipped, since calling it would throw.
    freeGlobals();
    if (onQuit)
        onQuit();
}
