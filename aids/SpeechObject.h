// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SpeechEngine.h"
#include "platform/Text.h"

#include <memory>

// The speech object that reads the drill item aloud: a speech engine with
// the voice chosen for Chinese, or no engine at all. Without an engine the
// object is empty, and the drill goes on silently.
class SpeechObject {
public:
    // The slowest and fastest speaking rates; 0 is the voice's normal rate.
    static constexpr int slowestRate = -10;
    static constexpr int fastestRate = 10;

    explicit SpeechObject(std::unique_ptr<SpeechEngine> engine);

    // Chooses the voice: the first one whose description names Chinese, in
    // English or in Chinese; without one the engine's default voice stays.
    void create();
    // False when empty, when the rate is outside slowestRate..fastestRate
    // (nothing changes then) or when the engine refuses it.
    bool setSpeakingRate(int rate);
    // Queues the text behind anything not yet said and returns at once.
    // False when empty or when the engine does not take the text.
    bool speak(const Text& text);
    // Lets the engine go without waiting for what is still queued; the
    // object is empty from then on.
    void destroy();

    bool isEmpty() const { return !m_engine; }

private:
    std::unique_ptr<SpeechEngine> m_engine;
};
