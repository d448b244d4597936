// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the trainer's table of time limits for the end-to-end drills, one
// limit a line in menu order: menu text, seconds and caption, separated by
// tabs, in UTF-8.
#include "window/TimeLimits.h"

#include <cstdio>

int main()
{
    for (const TimeLimit& limit : timeLimits)
        std::printf("%s\t%d\t%s\n", limit.menuText, limit.seconds, limit.caption);
    return 0;
}
