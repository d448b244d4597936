// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

// The random draw that picks drill items: a 32-bit linear congruential
// generator re-seeded from the millisecond tick count before every draw.
// The tick source can be pinned, so a test knows which item comes.
class RandomDraw {
public:
    using TickSource = std::function<std::uint32_t()>;

    // How many numbers a draw yields: next() gives 0 to outcomes - 1, so
    // only the first outcomes items of a store can ever be drawn.
    static constexpr int outcomes = 0x8000;

    // The system's millisecond tick count (time since the machine started).
    static std::uint32_t systemTickCount();

    explicit RandomDraw(TickSource tickSource = systemTickCount);

    // Sets the state to the tick count plus a counter, then grows the counter
    // so that two re-seedings within one millisecond still differ.
    void reseed();
    // The next number from 0 to outcomes - 1 (32767).
    int next();
    // A number between the bounds, both included. A negative bound counts as
    // 0; swapped bounds are put in order; equal bounds give that bound
    // without drawing.
    int between(int low, int high);

    std::uint32_t state() const { return m_state; }

private:
    TickSource m_tickSource;
    std::uint32_t m_state = 0;
    std::uint32_t m_counter = 0;
};
