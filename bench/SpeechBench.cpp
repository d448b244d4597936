// SPDX-License-Identifier: GPL-3.0-or-later
// A tick of the speech timer must not wait for speech: with a long utterance
// still being said, setting the rate and queueing an item has to return at
// once, and so does letting the engine go at program end.
#include "aids/SpeechObject.h"
#include "platform/EspeakSpeechEngine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int promptRate = 2;
// About a minute and a half of speech at the prompt's rate.
constexpr int longUtteranceRepeats = 100;
// espeak-ng's queue holds a little over 260 commands; each prompt takes two
// (its rate and its text).
constexpr int promptsQueued = 100;

SpeechObject& speech()
{
    static SpeechObject* object = [] {
        auto* made = new SpeechObject(EspeakSpeechEngine::create(EspeakSpeechEngine::Mode::Playback));
        made->create();
        Text longUtterance;
        for (int i = 0; i < longUtteranceRepeats; ++i)
            longUtterance += gbk("一帆风顺，天空中文。");
        made->setSpeakingRate(promptRate);
        made->speak(longUtterance);
        return made;
    }();
    return *object;
}

void promptWhileSpeaking(benchmark::State& state)
{
    if (speech().isEmpty()) {
        state.SkipWithError("espeak-ng did not start");
        return;
    }
    const Text item = gbk("天空");
    for (auto _ : state) {
        speech().setSpeakingRate(promptRate);
        if (!speech().speak(item)) {
            state.SkipWithError("the prompt was not queued");
            break;
        }
    }
}
BENCHMARK(promptWhileSpeaking)->Iterations(promptsQueued)->Unit(benchmark::kMicrosecond);

// Runs once: the engine goes with everything still queued.
void letEngineGoWithQueue(benchmark::State& state)
{
    for (auto _ : state)
        speech().destroy();
}
BENCHMARK(letEngineGoWithQueue)->Iterations(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
