// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SpeechEngine.h"
#include "platform/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QObject;

// The speech object that reads the drill item aloud: a speech engine with
// the voice chosen for Chinese, or no engine at all. Without an engine the
// object is empty, and the drill goes on silently.
//
// Starting a speech engine costs more than the whole window (voice data,
// sound device), and most learners never tick "发音"; so an object made
// with an engine maker starts its engine on first use, on a thread of its
// own. What the drill asks meanwhile waits, in order, and reaches the
// engine on the GUI thread the moment it is ready.
class SpeechObject {
public:
    using EngineMaker = std::function<std::unique_ptr<SpeechEngine>()>;

    // The slowest and fastest speaking rates; 0 is the voice's normal rate.
    static constexpr int slowestRate = -10;
    static constexpr int fastestRate = 10;

    // An engine already started, or none.
    explicit SpeechObject(std::unique_ptr<SpeechEngine> engine);
    // An engine to start on first use; a maker that gives none leaves the
    // object empty from then on.
    explicit SpeechObject(EngineMaker makeEngine);
    ~SpeechObject();
    SpeechObject(const SpeechObject&) = delete;
    SpeechObject& operator=(const SpeechObject&) = delete;

    // Chooses the voice: the first one whose description names Chinese, in
    // English or in Chinese; without one the engine's default voice stays.
    // An engine still to start gets its voice chosen as it starts.
    void create();
    // Starts the engine off the GUI thread, if it is still to start.
    void start();
    // False when empty, when the rate is outside slowestRate..fastestRate
    // (nothing changes then) or when the engine refuses it. While the
    // engine starts, a rate inside the range waits for it and gives true.
    bool setSpeakingRate(int rate);
    // Queues the text behind anything not yet said and returns at once.
    // False when empty or when the engine does not take the text; while
    // the engine starts, the text waits for it and this gives true.
    bool speak(const Text& text);
    // Lets the engine go without waiting for what is still queued; the
    // object is empty from then on. An engine still starting is left to
    // finish on its own thread, and is let go there.
    void destroy();

    // Empty: no engine, and none to come.
    bool isEmpty() const;
    // The engine is being started and has not reached the object yet.
    bool isStarting() const;

private:
    struct Start;
    // A request made while the engine starts: a rate or a text.
    struct Request {
        bool isRate = false;
        int rate = 0;
        std::string utf8;
    };

    // Takes the started engine, if it is there, and hands it what waited.
    void adoptStartedEngine();

    std::unique_ptr<SpeechEngine> m_engine;
    EngineMaker m_makeEngine;
    std::shared_ptr<Start> m_start;
    std::thread m_starter;
    std::unique_ptr<QObject> m_guiThread;
    std::vector<Request> m_waiting;
    bool m_voiceWanted = false;
};
