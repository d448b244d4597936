// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/DrillState.h"

#include "aids/SpeechObject.h"

// Defined here, where SpeechObject is complete, as unique_ptr's deleter needs.
DrillState::DrillState() = default;
DrillState::~DrillState() = default;
