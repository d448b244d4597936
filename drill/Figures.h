// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Text.h"

// The figures the session clock shows once a second, each as the text of
// its label, worked out of plain numbers: the elapsed time of the session
// and the counts of correct and wrong answers. Both figures are cut off to
// whole numbers, never rounded (integerPart).
namespace Figures {

// The elapsed time in minutes and seconds: "0 分 7 秒", "12 分 35 秒".
Text elapsedTime(int minutes, int seconds);

// Correct answers out of all answers, in per cent: 2 right and 1 wrong
// give "66 %". No answers at all give "0 %".
Text accuracy(double correct, double wrong);

// Correct answers per minute of the session: 3 in 7 seconds give "25".
// The session has run for at least a second.
Text speed(double correct, int minutes, int seconds);

} // namespace Figures
