// SPDX-License-Identifier: GPL-3.0-or-later
// The drill's own work, in process, on the real window: one answer from
// judgement to the next item, on a small and a large word store; the
// window's repaint, also after Qt has let go of its glyphs; the session
// clock's tick; loading a large word file; a long paste into the
// input box.
#include "bench/BenchTrainer.h"

#include "drill/SessionClock.h"
#include "drill/WordSets.h"
#include "window/GlyphBudget.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr std::int64_t smallStore = 10 * 1024;
constexpr std::int64_t largeStore = 10 * 1024 * 1024;

// Judge, award, next item; with "shown" also the repaint that follows.
void oneAnswer(benchmark::State& state)
{
    BenchTrainer bench(static_cast<std::size_t>(state.range(0)));
    if (!bench.ready()) {
        state.SkipWithError("the trainer did not start");
        return;
    }
    const bool repaint = state.range(1) != 0;
    for (auto _ : state) {
        if (!bench.answerCorrectly()) {
            state.SkipWithError("the answer was not judged correct");
            break;
        }
        if (repaint)
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(oneAnswer)
    ->ArgNames({ "store", "shown" })
    ->ArgsProduct({ { smallStore, largeStore }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

// The whole window repainted; with "released" Qt first lets go of its
// glyphs, as it does once the item and the box have drawn so many distinct
// characters, and renders everything shown afresh.
void windowRepaint(benchmark::State& state)
{
    BenchTrainer bench(smallStore);
    if (!bench.ready()) {
        state.SkipWithError("the trainer did not start");
        return;
    }
    const bool released = state.range(0) != 0;
    for (auto _ : state) {
        if (released)
            bench.window().glyphBudget().releaseNow();
        bench.window().repaint();
    }
}
BENCHMARK(windowRepaint)->ArgName("released")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One second of the session clock: elapsed time, accuracy and speed.
void sessionTick(benchmark::State& state)
{
    BenchTrainer bench(smallStore);
    if (!bench.ready()) {
        state.SkipWithError("the trainer did not start");
        return;
    }
    bench.window().正确数标签.setCaption("120");
    bench.window().错误数标签.setCaption("7");
    for (auto _ : state)
        bench.trainer().clock().tick();
}
BENCHMARK(sessionTick)->Unit(benchmark::kMicrosecond);

// A mode switch's reload of a 10 MiB word file: read, store, draw; with
// "utf8" the same characters in UTF-8, one a line, converted as they load.
void loadLargeWordSet(benchmark::State& state)
{
    BenchTrainer bench(
        largeStore, state.range(0) != 0 ? BenchTrainer::WordFileForm::Utf8Lines : BenchTrainer::WordFileForm::Gbk);
    if (!bench.ready()) {
        state.SkipWithError("the trainer did not start");
        return;
    }
    for (auto _ : state)
        bench.trainer().wordSets().loadWordSet();
    state.SetBytesProcessed(state.iterations() * largeStore);
}
BENCHMARK(loadLargeWordSet)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ctrl+V of a long text into the input box, which keeps one character of
// it: the byte limit's cut, the judgement of what it kept.
void pasteLongText(benchmark::State& state)
{
    const auto characters = static_cast<qsizetype>(state.range(0));
    BenchTrainer bench(static_cast<std::size_t>(characters) * 2);
    if (!bench.ready()) {
        state.SkipWithError("the trainer did not start");
        return;
    }
    EditBoxUnit& input = bench.window().文字输入编辑框;
    const QString pasted = toQString(bench.window().载入字词编辑框.content()).left(characters);
    QApplication::clipboard()->setText(pasted);
    for (auto _ : state) {
        input.setContent(Text());
        input.lineEdit()->paste();
        if (textLength(input.content()) != 2) {
            state.SkipWithError("the paste did not leave one character");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * characters);
}
BENCHMARK(pasteLongText)->ArgName("characters")->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
