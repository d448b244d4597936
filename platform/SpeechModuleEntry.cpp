// SPDX-License-Identifier: GPL-3.0-or-later
// The one function of the speech module (see platform/SpeechModule.h).
#include "platform/EspeakSpeechEngine.h"

extern "C" __attribute__((visibility("default"))) SpeechEngine* jianwufeihuaMakeSpeechEngine()
{
    return EspeakSpeechEngine::create(EspeakSpeechEngine::Mode::Playback).release();
}
