// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SpeechEngine.h"

#include <QString>

#include <memory>

// The speech engine lives in a module beside the program, so that
// espeak-ng and the sound libraries it pulls in (PulseAudio, ALSA, the
// codecs) are loaded only when the learner first wants speech, not at every
// start.
namespace SpeechModule {

// The name of the function the module exports: it makes the playback
// engine, or gives none.
constexpr auto entryPoint = "jianwufeihuaMakeSpeechEngine";
using Entry = SpeechEngine* (*)();

// Loads the module from the folder (the program's own when empty) and
// starts its engine; none when the module or espeak-ng is missing. Blocks
// while espeak-ng starts: call it off the GUI thread.
std::unique_ptr<SpeechEngine> makeEngine(const QString& folder = QString());

} // namespace SpeechModule
