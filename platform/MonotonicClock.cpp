// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MonotonicClock.h"

#include <ctime>

// Joins seconds and nanoseconds into whole milliseconds, rounding down: 2 s and 1999999 ns give
// 2001.
std::int64_t systemMonotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
