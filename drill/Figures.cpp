// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/Figures.h"

namespace {
// A double, so that speed keeps the fraction of a minute: in whole numbers 7 / 60 would be 0.
constexpr double secondsPerMinute = 60.0;
constexpr double perCent = 100.0;
} // namespace

namespace Figures {

Text elapsedTime(int minutes, int seconds)
{
    return textFromNumber(minutes) + gbk(" 分 ") + textFromNumber(seconds) + gbk(" 秒");
}

Text accuracy(double correct, double wrong)
{
    // No answers make 0 / 0, which integerPart counts as 0.
    return textFromNumber(integerPart(correct / (correct + wrong) * perCent)) + " %";
}

Text speed(double correct, int minutes, int seconds)
{
    // 45 correct in 1 minute 30 seconds is 45 / 1.5, shown as "30".
    return textFromNumber(integerPart(correct / (minutes + seconds / secondsPerMinute)));
}

} // namespace Figures
