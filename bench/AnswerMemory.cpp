// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of a long session: the trainer's memory after start-up
// and after 100,000 correct answers, each repainted, in process on the
// real window. Prints both and the difference.
#include "bench/BenchTrainer.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr std::size_t wordFileBytes = 10 * 1024;
constexpr long defaultAnswers = 100000;
constexpr long reportEvery = 25000;
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const long answers = argc > 1 ? std::atol(argv[1]) : defaultAnswers;

    BenchTrainer bench(wordFileBytes);
    if (!bench.ready()) {
        std::fprintf(stderr, "answer-memory: the trainer did not start\n");
        return 1;
    }
    const long before = BenchTrainer::residentKiB();
    std::printf("answers %8d  VmRSS %7ld KiB\n", 0, before);
    for (long i = 1; i <= answers; ++i) {
        if (!bench.answerCorrectly()) {
            std::fprintf(stderr, "answer-memory: answer %ld was not judged correct\n", i);
            return 1;
        }
        QCoreApplication::processEvents();
        if (i % reportEvery == 0 || i == answers)
            std::printf("answers %8ld  VmRSS %7ld KiB\n", i, BenchTrainer::residentKiB());
    }
    const long after = BenchTrainer::residentKiB();
    std::printf("growth over %ld answers: %ld KiB\n", answers, after - before);
    return 0;
}
