// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How often each timer of the window ticks while it runs, in milliseconds.
// A period of 0 stops a timer; which timers run from the start is the
// window template's business.
namespace TimerPeriods {

// 计时时钟: the session clock, once the first key or the restart has started it.
inline constexpr int sessionClockMs = 1000;
// 计数时钟: counting a correct answer and drawing the next item, right after the answer.
inline constexpr int countingMs = 1;
// 发音时钟: the spoken prompt.
inline constexpr int speechMs = 2000;
// 窗口置顶时钟: the foreground keeper, while it runs.
inline constexpr int keeperMs = 1000;
// 控制帮助时钟: the help watch.
inline constexpr int helpWatchMs = 100;

} // namespace TimerPeriods
