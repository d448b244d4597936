// SPDX-License-Identifier: GPL-3.0-or-later
// Prints facts of the trainer for the end-to-end drills, from the very
// tables and rules the trainer is built from, in UTF-8:
//   trainer_facts time-limits   one limit a line in menu order: menu text,
//                               seconds and caption
//   trainer_facts starting-limit
//                               the row of the limit a session starts with
//                               and the caption shown until one is chosen
//   trainer_facts word-sets     one set a line in radio order: item bytes,
//                               word file, radio caption and 1 or 0 for the
//                               pinyin hint
//   trainer_facts figures CORRECT WRONG MINUTES SECONDS
//                               the accuracy and the speed the session
//                               clock shows for those counts and that time
// Fields are separated by tabs.
#include "drill/Figures.h"
#include "window/TimeLimits.h"
#include "window/WordSetTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s time-limits | starting-limit | word-sets | figures CORRECT WRONG MINUTES SECONDS\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "time-limits") == 0) {
        for (const TimeLimit& limit : timeLimits)
            std::printf("%s\t%d\t%s\n", limit.menuText, limit.seconds, limit.caption);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "starting-limit") == 0) {
        std::printf("%zu\t%s\n", startingLimitRow, startingLimitCaption);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "word-sets") == 0) {
        for (const WordSet& set : wordSetTable)
            std::printf("%d\t%s\t%s\t%d\n", set.itemBytes, set.wordFile, set.radioCaption, set.pinyinHint ? 1 : 0);
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "figures") == 0) {
        const int correct = std::atoi(argv[2]);
        const int wrong = std::atoi(argv[3]);
        const int minutes = std::atoi(argv[4]);
        const int seconds = std::atoi(argv[5]);
        // Both figures are ASCII: digits, a space and a per cent sign.
        const std::string accuracy = Figures::accuracy(correct, wrong);
        const std::string speed = Figures::speed(correct, minutes, seconds);
        std::printf("%s\t%s\n", accuracy.c_str(), speed.c_str());
        return 0;
    }
    return usage(argv[0]);
}
