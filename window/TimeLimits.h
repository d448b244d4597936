// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

// One limit the learner can choose under "选择时间": the menu item's text,
// the limit in seconds (0 for none) and the caption the preset-time label
// shows once it is chosen. Texts are UTF-8 in the source.
struct TimeLimit {
    const char* menuText;
    int seconds;
    const char* caption;
};

// Every time limit, in menu order. The menu, the session clock, the tests
// and the end-to-end drills all read this one table: a new limit is one
// more row here (and a line in the help pages).
inline constexpr auto timeLimits = std::to_array<TimeLimit>({
    { " 5 分钟", 300, "限时 5 分钟" },
    { "10 分钟", 600, "限时 10 分钟" },
    { "20 分钟", 1200, "限时 20 分钟" },
    { "30 分钟", 1800, "限时 30 分钟" },
    { "无限制", 0, "无时间限制" },
});

// A session starts without a limit: the row of 0 seconds is checked, and
// the preset-time label shows its own caption until a limit is chosen.
inline constexpr std::size_t startingLimitRow = [] {
    std::size_t row = 0;
    while (timeLimits[row].seconds != 0)
        ++row;
    return row;
}();
inline constexpr auto startingLimitCaption = "目前无时间限制";
