// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"
#include "window/TimeLimits.h"

#include <memory>

class SpeechObject;

// The drill's state that does not live in the window's units: seven
// program-wide variables, all zero or empty at start.
struct DrillState {
    DrillState();
    ~DrillState();
    DrillState(const DrillState&) = delete;
    DrillState& operator=(const DrillState&) = delete;

    // Bytes per drill item: that of a row of wordSetTable (window/WordSetTable.h).
    int itemBytes = 0;
    // The time limit in seconds; 0 is none.
    int timeLimitSeconds = timeLimits[startingLimitRow].seconds;
    // The input box as it was before the last typed character, trimmed.
    Text lastTrimmedInput;
    // The spoken prompt's speech object, made at start-up.
    std::unique_ptr<SpeechObject> speechVoice;
    int elapsedMinutes = 0;
    int elapsedSeconds = 0;
    // The title of the window in front at the last help-watch tick.
    Text foregroundTitle;
};
