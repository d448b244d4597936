// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SpeechEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The speech engine of the spoken prompt, over espeak-ng. espeak-ng keeps one
// synthesiser per process, so one engine exists at a time, and it can be
// started only once in a run: espeak-ng 1.51 hangs when it is shut down a
// second time after starting again.
class EspeakSpeechEngine final : public SpeechEngine {
public:
    enum class Mode {
        // Through espeak-ng's own sound output, asynchronously: every text
        // waits behind those not yet said. Where no sound device opens, texts
        // are still taken and synthesised, and nothing is heard or printed.
        Playback,
        // Synthesised at once into memory, to check what the learner would hear.
        Memory,
    };
    using Samples = std::vector<std::int16_t>;

    // A started engine, or none when espeak-ng cannot start: its data is
    // missing, or it has already been started in this process. dataFolder
    // holds espeak-ng's data; empty means the installed data.
    static std::unique_ptr<EspeakSpeechEngine> create(Mode mode, const std::string& dataFolder = {});
    // Does not wait for texts still queued: the program is ending.
    ~EspeakSpeechEngine() override;

    EspeakSpeechEngine(const EspeakSpeechEngine&) = delete;
    EspeakSpeechEngine& operator=(const EspeakSpeechEngine&) = delete;

    std::vector<Voice> voices() const override;
    // Switches at once, not in the queue: choose the voice before speaking.
    bool selectVoice(const std::string& name) override;
    // Clamped to the speeds espeak-ng accepts.
    bool setWordsPerMinute(int wordsPerMinute) override;
    int normalWordsPerMinute() const override;
    int wordsPerMinute() const override;
    bool speak(const std::string& utf8) override;

    // Memory mode: the sound of every text spoken, one entry per speak(), in order.
    const std::vector<Samples>& recordings() const { return m_recordings; }
    int sampleRate() const { return m_sampleRate; }
    // Memory mode: how the selected voice reads a text, in espeak-ng's
    // phoneme letters; a switch to another language shows as "(en)" and the
    // like. Empty in playback mode, where the synthesiser is busy elsewhere.
    std::string phonemes(const std::string& utf8) const;

private:
    enum class Output { Speaker, Nowhere, Memory };

    EspeakSpeechEngine(Output output, int sampleRate);

    Output m_output;
    int m_sampleRate;
    int m_wordsPerMinute;
    std::vector<Voice> m_voices;
    std::vector<Samples> m_recordings;
};
