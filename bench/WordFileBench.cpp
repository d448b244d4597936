// SPDX-License-Identifier: GPL-3.0-or-later
// What a large word file costs a switch to single characters, in process,
// on the real window (bench/word-file-bench.sh runs it beside the starts of
// the program itself):
//   word_file_bench write BYTES gbk|utf8 PATH
//       writes a single-character file of about BYTES: the shipped
//       characters repeated, in GBK, or in UTF-8 one a line as a learner's
//       editor saves their own list;
//   word_file_bench switch BYTES gbk|utf8 [switches]
//       starts the trainer on such a file (0 bytes: the shipped file) and
//       reloads the single characters that many times (15), as a click on
//       "一个字" does; prints the median time of one reload, and the
//       resident memory after the last, all of it and its anonymous part
//       (where the word store and what reading left behind lie), as
//       "switch_ms=… rss_kib=… anon_kib=…".
#include "bench/BenchTrainer.h"

#include "drill/WordSets.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <vector>

namespace {

constexpr int defaultSwitches = 15;

// The GBK store bytes that give a file of about fileBytes in that form:
// a character a line in UTF-8 is four bytes for the store's two.
std::size_t storeBytesFor(std::size_t fileBytes, BenchTrainer::WordFileForm form)
{
    return form == BenchTrainer::WordFileForm::Utf8Lines ? fileBytes / 2 : fileBytes;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: word_file_bench write BYTES gbk|utf8 PATH\n"
                 "       word_file_bench switch BYTES gbk|utf8 [switches]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return usage();
    const std::string command = argv[1];
    const auto fileBytes = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const bool utf8 = std::strcmp(argv[3], "utf8") == 0;
    const auto form = utf8 ? BenchTrainer::WordFileForm::Utf8Lines : BenchTrainer::WordFileForm::Gbk;

    if (command == "write" && argc == 5) {
        const std::string words = BenchTrainer::wordFile(storeBytesFor(fileBytes, form), form);
        std::ofstream out(argv[4], std::ios::binary);
        out.write(words.data(), static_cast<std::streamsize>(words.size()));
        return out ? 0 : 1;
    }
    if (command != "switch")
        return usage();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int switches = argc > 4 ? std::max(1, std::atoi(argv[4])) : defaultSwitches;
    BenchTrainer bench(storeBytesFor(fileBytes, form), form);
    if (!bench.ready()) {
        std::fprintf(stderr, "word_file_bench: the trainer did not start\n");
        return 1;
    }
    // What making the file left free is given back first: what the reloads
    // leave behind is the trainer's.
    ::malloc_trim(0);
    std::vector<double> times;
    for (int i = 0; i < switches; ++i) {
        QElapsedTimer clock;
        clock.start();
        bench.trainer().wordSets().loadWordSet();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("switch_ms=%.3f rss_kib=%ld anon_kib=%ld\n", times[times.size() / 2], BenchTrainer::residentKiB(),
                BenchTrainer::residentKiB("RssAnon"));
    return 0;
}
