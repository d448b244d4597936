// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/SpeechObject.h"

#include "platform/Log.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>
#include <utility>

namespace {
// Rate 0 speaks at the engine's normal speed; every step up multiplies the
// speed by the tenth root of 3, so 10 is three times and -10 a third of it.
constexpr double speedupOverTenSteps = 3.0;
constexpr double stepsPerSpeedup = 10.0;

constexpr std::string_view chineseInEnglish = "chinese";
constexpr std::string_view chineseInChinese = "中文";

bool namesChinese(std::string description)
{
    // Lowers ASCII letters only, so "Chinese" and "CHINESE" both match while the bytes of a
    // Chinese description pass unchanged.
    std::transform(description.begin(), description.end(), description.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return description.find(chineseInEnglish) != std::string::npos
        || description.find(chineseInChinese) != std::string::npos;
}

void chooseChineseVoice(SpeechEngine& engine)
{
    const std::vector<SpeechEngine::Voice> voices = engine.voices();
    for (const SpeechEngine::Voice& voice : voices) {
        if (namesChinese(voice.description)) {
            // The search ends at the first match, whether it can be selected or not.
            if (!engine.selectVoice(voice.name))
                qCInfo(speechLog, "the Chinese voice %s cannot be chosen: the default voice speaks",
                       voice.name.c_str());
            return;
        }
    }
    qCInfo(speechLog, "no Chinese voice among %zu: the default voice speaks", voices.size());
}

int wordsPerMinuteAt(const SpeechEngine& engine, int rate)
{
    // The divisor is a double, so the steps between are kept: rate 2 gives 3^0.2, about 1.246, and
    // a normal speed of 200 becomes 249 words a minute.
    return static_cast<int>(
        std::lround(engine.normalWordsPerMinute() * std::pow(speedupOverTenSteps, rate / stepsPerSpeedup)));
}
} // namespace

// What the starting thread hands over, and whether anyone still wants it.
struct SpeechObject::Start {
    // Guards the three fields below. The object and the starting thread share this block by
    // shared_ptr, so it outlives whichever lets go first.
    std::mutex mutex;
    std::unique_ptr<SpeechEngine> engine;
    bool finished = false;
    bool abandoned = false;
};

SpeechObject::SpeechObject(std::unique_ptr<SpeechEngine> engine)
    : m_engine(std::move(engine))
{
}

SpeechObject::SpeechObject(EngineMaker makeEngine)
    : m_makeEngine(std::move(makeEngine))
{
}

SpeechObject::~SpeechObject() { destroy(); }

void SpeechObject::create()
{
    if (m_engine)
        chooseChineseVoice(*m_engine);
    else if (m_makeEngine)
        m_voiceWanted = true;
    else
        qCInfo(speechLog, "no speech engine: the spoken prompt stays silent");
}

void SpeechObject::start()
{
    // True again after the first start, since the maker is used up there, so repeated calls do
    // nothing.
    if (!m_makeEngine)
        return;
    m_start = std::make_shared<Start>();
    // This QObject belongs to the thread that calls start(), which must therefore be the GUI
    // thread: the queued call below is delivered there.
    m_guiThread = std::make_unique<QObject>();
    QObject* guiThread = m_guiThread.get();
    m_starter = std::thread(
        [this, start = m_start, guiThread, makeEngine = std::move(m_makeEngine), chooseVoice = m_voiceWanted] {
            // The slow part runs without the lock, so destroy() and adoptStartedEngine() never
            // wait for it.
            std::unique_ptr<SpeechEngine> engine = makeEngine();
            if (engine && chooseVoice)
                chooseChineseVoice(*engine);
            const std::lock_guard lock(start->mutex);
            start->finished = true;
            // Once abandoned, neither this nor guiThread may be touched. The engine is then freed
            // on this thread, after the lock is released.
            if (start->abandoned)
                return;
            // The call is posted with the lock still held: destroy() needs that lock before it
            // deletes guiThread, so the receiver is alive here.
            start->engine = std::move(engine);
            // Runs on the GUI thread, unless the object is gone by then.
            QMetaObject::invokeMethod(
                guiThread, [this] { adoptStartedEngine(); }, Qt::QueuedConnection);
        });
    // A moved-from std::function has no guaranteed state, and isEmpty() and start() both test it.
    m_makeEngine = nullptr;
}

void SpeechObject::adoptStartedEngine()
{
    // Reached from the queued call and from each rate or speak request. Whichever comes first
    // after the start takes the engine; later calls find m_start null and return.
    if (!m_start)
        return;
    {
        const std::lock_guard lock(m_start->mutex);
        if (!m_start->finished)
            return;
        m_engine = std::move(m_start->engine);
    }
    // The thread has already set finished and given up the lock, so this waits only for its last
    // steps.
    m_starter.join();
    m_start.reset();
    const std::vector<Request> waiting = std::exchange(m_waiting, {});
    if (!m_engine) {
        qCInfo(speechLog, "no speech engine started: the spoken prompt stays silent");
        return;
    }
    for (const Request& request : waiting) {
        if (request.isRate)
            m_engine->setWordsPerMinute(wordsPerMinuteAt(*m_engine, request.rate));
        else
            m_engine->speak(request.utf8);
    }
}

bool SpeechObject::setSpeakingRate(int rate)
{
    // A ready engine is taken first, so requests that waited reach it before this new one.
    adoptStartedEngine();
    if (isEmpty() || rate < slowestRate || rate > fastestRate)
        return false;
    if (m_engine)
        return m_engine->setWordsPerMinute(wordsPerMinuteAt(*m_engine, rate));
    start();
    m_waiting.push_back({ true, rate, {} });
    return true;
}

bool SpeechObject::speak(const Text& text)
{
    adoptStartedEngine();
    if (isEmpty())
        return false;
    const std::string utf8 = toQString(text).toUtf8().toStdString();
    if (m_engine) {
        const bool taken = m_engine->speak(utf8);
        if (!taken)
            qCInfo(speechLog, "the engine did not take \"%s\"", utf8.c_str());
        return taken;
    }
    start();
    m_waiting.push_back({ false, 0, utf8 });
    return true;
}

void SpeechObject::destroy()
{
    // With no maker left, a later request cannot start another engine.
    m_makeEngine = nullptr;
    m_waiting.clear();
    if (m_start) {
        // Declared outside the locked block so that an engine not yet adopted is freed after the
        // lock is released.
        std::unique_ptr<SpeechEngine> started;
        bool finished = false;
        {
            const std::lock_guard lock(m_start->mutex);
            m_start->abandoned = true;
            finished = m_start->finished;
            started = std::move(m_start->engine);
        }
        // A thread still starting the engine may wait on a sound server for
        // long; the program does not wait for it, and it lets its engine go.
        if (finished)
            m_starter.join();
        else
            m_starter.detach();
        m_start.reset();
    }
    // Deleting the receiver also discards a queued adoptStartedEngine() call that would otherwise
    // run on a destroyed object.
    m_guiThread.reset();
    m_engine.reset();
}

bool SpeechObject::isEmpty() const { return !m_engine && !m_makeEngine && !m_start; }

bool SpeechObject::isStarting() const { return m_start != nullptr; }
