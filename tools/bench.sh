#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the trainer and the benchmarks in Release into build-bench/ and runs
# every benchmark, then prints the table of the README: every start-up
# figure as a ratio against the bare window measured in the same run. The
# full output of each benchmark stays in build-bench/bench-results/.
#   [JOBS=n] tools/bench.sh [starts] [idle seconds] [revision before]
# starts: how often each program is started, in turn with the others (20,
# at least 15 for medians worth quoting); idle seconds: how long idle CPU is
# measured (60); revision before: an earlier commit to measure in the same
# run, built into build-bench-before/ with its own benchmarks (its in-process
# figures are measured as that commit measured them). Nothing here runs under
# ctest: timings depend on the machine and are never checked.
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-20}
idle_seconds=${2:-60}
before_revision=${3:-}
jobs=${JOBS:-$(nproc)}
build=build-bench
results=$build/bench-results
targets=(jianwufeihua jw_content jianwufeihua-speech pinyin_bench speech_bench trainer_bench answer_memory
  bare_window bare_window_cjk bare_window_captions startup_probe about_box_bench word_file_bench)

bash tools/packages.sh install run build test
cmake -S . -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DJW_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}"
mkdir -p "$results"

before=""
if [ -n "$before_revision" ]; then
  before=build-bench-before
  commit=$(git rev-parse "$before_revision^{commit}")
  if [ "$(cat "$before/src/.revision" 2>/dev/null)" != "$commit" ]; then
    # Afresh: the files come with the commit's times, older than any build.
    rm -rf "$before"
    mkdir -p "$before/src"
    git archive "$commit" | tar -x -C "$before/src"
    echo "$commit" >"$before/src/.revision"
  fi
  cmake -S "$before/src" -B "$before" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DJW_BENCHMARKS=ON >/dev/null
  cmake --build "$before" -j"$jobs" --target jianwufeihua jw_content trainer_bench answer_memory
fi

export QT_LOGGING_RULES='default.warning=false;qt.qpa.*=false'
run() {
  local name=$1
  shift
  echo "== $name"
  "$@" >"$results/$name.txt" 2>&1 || echo "   ($name failed: see $results/$name.txt)"
}
answer_runs=("$build")
[ -n "$before" ] && answer_runs+=("$before")
for tree in "${answer_runs[@]}"; do
  suffix=""
  [ "$tree" = "$before" ] && suffix=_before
  run trainer_bench$suffix env QT_QPA_PLATFORM=offscreen "$tree/bench/trainer_bench" \
    --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
  run answer_memory$suffix env QT_QPA_PLATFORM=offscreen "$tree/bench/answer_memory"
done
run pinyin_bench "$build/bench/pinyin_bench"
run speech_bench "$build/bench/speech_bench"
run window_bench tests/with-x11.sh bash bench/window-bench.sh "$build" "$starts" "$idle_seconds" "$before"
run word_files tests/with-x11.sh bash bench/word-file-bench.sh "$build" "$starts" "$before"
# Each About text in a run of its own, cut short when the box does not come up.
run about_box tests/with-x11.sh bash -c '
  for text in "20 lines" "1024 lines" "5120 lines" "1024 one-line" "3907 empty-crlf" "7813 empty-lf" "65536 empty-lf"; do
    timeout 60 "$0" $text || echo "$text: no box within 60 s"
  done' "$build/bench/about_box_bench"

echo
echo "Summary ($(nproc) CPUs, $(uname -r), $starts starts of each program)"
for name in pinyin_bench speech_bench; do
  grep -E '^[A-Za-z]+(/|[[:space:]])' "$results/$name.txt" | grep -v -E '^(Run on|CPU|Load|Benchmark)' || true
done
grep -E '_median' "$results/trainer_bench.txt" || true
cat "$results/answer_memory.txt"
echo
python3 bench/summary.py "$results"
echo
python3 bench/word_file_summary.py "$results/word_files.txt"
echo
cat "$results/about_box.txt"
