// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RandomDraw.h"

#include "platform/MonotonicClock.h"

#include <utility>

namespace {
// Draws pseudo-random numbers: reseed() sets the state from ticks and a running counter, next()
// advances it, between() folds the result into a range.
constexpr std::uint32_t multiplier = 214013;
constexpr std::uint32_t increment = 2531011;
constexpr std::uint32_t counterMask = 0xFF;
constexpr std::uint32_t counterStep = 100;
} // namespace

std::uint32_t RandomDraw::systemTickCount()
{
    // Wraps like a 32-bit millisecond tick count does.
    return static_cast<std::uint32_t>(systemMonotonicMs());
}

RandomDraw::RandomDraw(TickSource tickSource)
    : m_tickSource(std::move(tickSource))
{
}

void RandomDraw::reseed()
{
    const std::uint32_t seed = m_tickSource() + m_counter;
    m_state = seed;
    // Grows by 100 to 355, so the next call at the same tick seeds differently.
    m_counter += (seed & counterMask) + counterStep;
}

int RandomDraw::next()
{
    m_state = m_state * multiplier + increment;
    return static_cast<int>((m_state >> 16) & (outcomes - 1));
}

int RandomDraw::between(int low, int high)
{
    if (low < 0)
        low = 0;
    if (high < 0)
        high = 0;
    if (low > high)
        std::swap(low, high);
    if (low == high)
        return low;
    // Unsigned, because 0 to INT_MAX spans one more than int holds.
    const auto span = static_cast<unsigned>(high - low) + 1u;
    // For 3 to 7, a draw of 12 gives 3 + 12 % 5 = 5.
    return low + static_cast<int>(static_cast<unsigned>(next()) % span);
}
