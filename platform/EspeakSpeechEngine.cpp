// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EspeakSpeechEngine.h"

#include "platform/Log.h"

#include <alsa/asoundlib.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <pcaudiolib/audio.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {
// espeak-ng 1.51 has two Mandarin voices. "cmn" reads the tone digits of its
// own romanisation in English: 中文 comes out as "zhong wen two". The voice
// for this language reads the same text right, so it goes before every other
// voice, where a chooser looking for the first Chinese voice finds it.
constexpr auto mandarinReadingChinese = "cmn-latn-pinyin";

constexpr auto soundClientName = "键舞飞花";
constexpr auto soundStreamName = "spoken prompt";
constexpr int monoChannels = 1;
// Sound handed to a callback on espeak-ng's own thread, as the speaker output is made.
constexpr auto retrievalOnItsOwnThread = static_cast<espeak_ng_OUTPUT_MODE>(0);

// espeak-ng is one synthesiser per process, started once.
bool espeakStarted = false;
// Where the memory mode collects the sound of the text being spoken.
EspeakSpeechEngine::Samples* recordingTarget = nullptr;
// Set when the engine that drops its sound is gone: the synthesis still
// running is abandoned at its next buffer.
std::atomic<bool> droppingAbandoned = false;

int collectSamples(short* samples, int count, espeak_EVENT*)
{
    if (samples && recordingTarget)
        recordingTarget->insert(recordingTarget->end(), samples, samples + count);
    return 0;
}

int dropSamples(short*, int, espeak_EVENT*) { return droppingAbandoned ? 1 : 0; }

void logStatus(const char* what, espeak_ng_STATUS status)
{
    char message[512] = {};
    espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
    qCInfo(speechLog, "%s: %s", what, message);
}

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) { }

// Whether a sound device opens the way espeak-ng opens it (the sound server
// first, then ALSA's default device). Without one espeak-ng would print an
// error for every text; ALSA's own complaints are kept from the learner's
// terminal for the whole run.
bool soundDeviceOpens(int sampleRate)
{
    snd_lib_error_set_handler(ignoreAlsaMessage);
    audio_object* device = create_audio_device_object(nullptr, soundClientName, soundStreamName);
    if (!device)
        return false;
    const bool opens = audio_object_open(device, AUDIO_OBJECT_FORMAT_S16LE, static_cast<std::uint32_t>(sampleRate),
                                         monoChannels)
        == 0;
    if (opens)
        audio_object_close(device);
    audio_object_destroy(device);
    return opens;
}

// Each language of a voice: a priority byte, then the name up to a zero
// byte; an empty name ends the list.
bool speaksLanguage(const espeak_VOICE& voice, const char* language)
{
    for (const char* entry = voice.languages; entry && entry[0] && entry[1]; entry += std::strlen(entry + 1) + 2) {
        if (std::strcmp(entry + 1, language) == 0)
            return true;
    }
    return false;
}

std::string descriptionOf(const espeak_VOICE& voice)
{
    if (voice.name && voice.name[0])
        return voice.name;
    if (voice.languages && voice.languages[0])
        return voice.languages + 1;
    return voice.identifier;
}

std::vector<SpeechEngine::Voice> installedVoices()
{
    std::vector<const espeak_VOICE*> found;
    for (const espeak_VOICE** voice = espeak_ListVoices(nullptr); voice && *voice; ++voice) {
        if ((*voice)->identifier)
            found.push_back(*voice);
    }
    std::stable_partition(found.begin(), found.end(), [](const espeak_VOICE* voice) {
        return speaksLanguage(*voice, mandarinReadingChinese);
    });
    std::vector<SpeechEngine::Voice> voices;
    for (const espeak_VOICE* voice : found)
        voices.push_back({ voice->identifier, descriptionOf(*voice) });
    return voices;
}
} // namespace

std::unique_ptr<EspeakSpeechEngine> EspeakSpeechEngine::create(Mode mode, const std::string& dataFolder)
{
    if (espeakStarted) {
        qCInfo(speechLog, "espeak-ng has been started in this run already: no second engine");
        return nullptr;
    }
    espeak_ng_InitializePath(dataFolder.empty() ? nullptr : dataFolder.c_str());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS started = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (started != ENS_OK) {
        logStatus("espeak-ng does not start, the spoken prompt stays silent", started);
        return nullptr;
    }
    espeakStarted = true;

    const int sampleRate = espeak_ng_GetSampleRate();
    Output output = Output::Memory;
    if (mode == Mode::Playback) {
        output = soundDeviceOpens(sampleRate) ? Output::Speaker : Output::Nowhere;
        if (output == Output::Nowhere)
            qCInfo(speechLog, "no sound device opens: items are spoken where nobody hears them");
    }

    espeak_ng_STATUS ready = ENS_OK;
    switch (output) {
    case Output::Speaker:
        ready = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SPEAK_AUDIO, 0, nullptr);
        break;
    case Output::Nowhere:
        ready = espeak_ng_InitializeOutput(retrievalOnItsOwnThread, 0, nullptr);
        espeak_SetSynthCallback(dropSamples);
        break;
    case Output::Memory:
        ready = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
        espeak_SetSynthCallback(collectSamples);
        break;
    }
    if (ready != ENS_OK) {
        logStatus("espeak-ng has no output, the spoken prompt stays silent", ready);
        espeak_ng_Terminate();
        return nullptr;
    }
    espeak_ng_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE);

    std::unique_ptr<EspeakSpeechEngine> engine(new EspeakSpeechEngine(output, sampleRate));
    engine->m_voices = installedVoices();
    return engine;
}

EspeakSpeechEngine::EspeakSpeechEngine(Output output, int sampleRate)
    : m_output(output)
    , m_sampleRate(sampleRate)
    , m_wordsPerMinute(espeakRATE_NORMAL)
{
}

EspeakSpeechEngine::~EspeakSpeechEngine()
{
    switch (m_output) {
    case Output::Memory:
        // Nothing is in flight: every text was synthesised before speak() returned.
        recordingTarget = nullptr;
        espeak_ng_Terminate();
        break;
    case Output::Nowhere:
        droppingAbandoned = true;
        break;
    case Output::Speaker:
        // Shutting espeak-ng down waits until the sound server has taken the
        // buffer being played, most of a second at times. The program is
        // ending, so its exit ends the synthesiser and the queue with it.
        break;
    }
}

std::vector<SpeechEngine::Voice> EspeakSpeechEngine::voices() const { return m_voices; }

bool EspeakSpeechEngine::selectVoice(const std::string& name)
{
    return espeak_ng_SetVoiceByName(name.c_str()) == ENS_OK;
}

int EspeakSpeechEngine::normalWordsPerMinute() const { return espeakRATE_NORMAL; }

bool EspeakSpeechEngine::setWordsPerMinute(int wordsPerMinute)
{
    const int accepted = std::clamp(wordsPerMinute, espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
    if (espeak_ng_SetParameter(espeakRATE, accepted, 0) != ENS_OK)
        return false;
    m_wordsPerMinute = accepted;
    return true;
}

int EspeakSpeechEngine::wordsPerMinute() const { return m_wordsPerMinute; }

bool EspeakSpeechEngine::speak(const std::string& utf8)
{
    if (m_output == Output::Memory) {
        m_recordings.emplace_back();
        recordingTarget = &m_recordings.back();
    }
    const espeak_ng_STATUS queued = espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                                         espeakCHARS_UTF8, nullptr, nullptr);
    recordingTarget = nullptr;
    return queued == ENS_OK;
}

std::string EspeakSpeechEngine::phonemes(const std::string& utf8) const
{
    if (m_output != Output::Memory)
        return {};
    std::string reading;
    const void* rest = utf8.c_str();
    while (rest) {
        const char* clause = espeak_TextToPhonemes(&rest, espeakCHARS_UTF8, 0);
        if (!clause)
            break;
        if (!reading.empty())
            reading += ' ';
        reading += clause;
    }
    return reading;
}
