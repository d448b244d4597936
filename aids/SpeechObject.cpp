// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/SpeechObject.h"

#include "platform/Log.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace {
// Rate 0 speaks at espeak-ng's default speed; every step up multiplies the
// speed by the tenth root of 3, so 10 is three times and -10 a third of it.
constexpr double normalWordsPerMinute = 175.0;
constexpr double speedupOverTenSteps = 3.0;
constexpr double stepsPerSpeedup = 10.0;

constexpr std::string_view chineseInEnglish = "chinese";
constexpr std::string_view chineseInChinese = "中文";

bool namesChinese(std::string description)
{
    std::transform(description.begin(), description.end(), description.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return description.find(chineseInEnglish) != std::string::npos
        || description.find(chineseInChinese) != std::string::npos;
}

int wordsPerMinuteAt(int rate)
{
    return static_cast<int>(
        std::lround(normalWordsPerMinute * std::pow(speedupOverTenSteps, rate / stepsPerSpeedup)));
}
} // namespace

SpeechObject::SpeechObject(std::unique_ptr<SpeechEngine> engine)
    : m_engine(std::move(engine))
{
}

void SpeechObject::create()
{
    if (!m_engine) {
        qCInfo(speechLog, "no speech engine: the spoken prompt stays silent");
        return;
    }
    const std::vector<SpeechEngine::Voice> voices = m_engine->voices();
    for (const SpeechEngine::Voice& voice : voices) {
        if (namesChinese(voice.description)) {
            // The search ends at the first match, whether it can be selected or not.
            if (!m_engine->selectVoice(voice.name))
                qCInfo(speechLog, "the Chinese voice %s cannot be chosen: the default voice speaks",
                       voice.name.c_str());
            return;
        }
    }
    qCInfo(speechLog, "no Chinese voice among %zu: the default voice speaks", voices.size());
}

bool SpeechObject::setSpeakingRate(int rate)
{
    if (!m_engine || rate < slowestRate || rate > fastestRate)
        return false;
    return m_engine->setWordsPerMinute(wordsPerMinuteAt(rate));
}

bool SpeechObject::speak(const Text& text)
{
    if (!m_engine)
        return false;
    const QByteArray utf8 = toQString(text).toUtf8();
    const bool taken = m_engine->speak(utf8.toStdString());
    if (!taken)
        qCInfo(speechLog, "the engine did not take \"%s\"", utf8.constData());
    return taken;
}

void SpeechObject::destroy() { m_engine.reset(); }
