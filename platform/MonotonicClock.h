// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds on a clock that moves at the pace of real time and only
// forward, whatever the wall clock does and however busy the program is:
// the session clock measures elapsed time on it. Tests pass one they set.
using MonotonicClock = std::function<std::int64_t()>;

// The system's monotonic clock: milliseconds since the machine started.
std::int64_t systemMonotonicMs();
