// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of a long session: the trainer's memory after start-up
// and over 100,000 correct answers, the input box painted with each typed
// item before it is counted and the window after, in process on the real
// window, drawing items from the shipped file of 3,755 single characters
// in the template's own faces. Prints the memory (all, anonymous, file
// pages) at the start and after 1,000, 25,000, 50,000, 75,000 and 100,000
// answers, and the highest VmRSS seen, sampled every 100 answers, in the
// first 1,000 and after them, with its parts.
//   answer_memory [answers]
#include "bench/BenchTrainer.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {
constexpr long defaultAnswers = 100000;
const std::set<long> reportAt = { 1000, 25000, 50000, 75000, 100000 };
constexpr long sampleEvery = 100;
constexpr long earlyAnswers = 1000;

void report(long answers)
{
    std::printf("answers %8ld  VmRSS %7ld KiB  RssAnon %7ld KiB  RssFile %7ld KiB\n", answers,
                BenchTrainer::residentKiB(), BenchTrainer::residentKiB("RssAnon"),
                BenchTrainer::residentKiB("RssFile"));
}
// The highest VmRSS sampled, with its parts at that moment.
struct Highest {
    long resident = 0;
    long anonymous = 0;
    long file = 0;
    long at = 0;

    void sample(long answers)
    {
        const long now = BenchTrainer::residentKiB();
        if (now <= resident)
            return;
        resident = now;
        anonymous = BenchTrainer::residentKiB("RssAnon");
        file = BenchTrainer::residentKiB("RssFile");
        at = answers;
    }
    void print(const char* when) const
    {
        std::printf("highest VmRSS %s: %ld KiB after %ld (RssAnon %ld KiB, RssFile %ld KiB)\n", when, resident, at,
                    anonymous, file);
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const long answers = argc > 1 ? std::atol(argv[1]) : defaultAnswers;

    BenchTrainer bench(BenchTrainer::shippedWordFile);
    if (!bench.ready()) {
        std::fprintf(stderr, "answer-memory: the trainer did not start\n");
        return 1;
    }
    report(0);
    // The highest sample in the first 1,000 answers and in the rest.
    Highest early;
    Highest late;
    for (long i = 1; i <= answers; ++i) {
        if (!bench.answerCorrectly(BenchTrainer::Typed::Shown)) {
            std::fprintf(stderr, "answer-memory: answer %ld was not judged correct\n", i);
            return 1;
        }
        QCoreApplication::processEvents();
        if (i % sampleEvery == 0)
            (i <= earlyAnswers ? early : late).sample(i);
        if (reportAt.count(i) || i == answers)
            report(i);
    }
    early.print("up to 1,000 answers");
    if (answers > earlyAnswers)
        late.print("after 1,000 answers");
    return 0;
}
