#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the trainer and the benchmarks in Release into build-bench/ and runs
# every benchmark, then prints the table of the README: every start-up
# figure as a ratio against the bare window measured in the same run. The
# full output of each benchmark stays in build-bench/bench-results/.
#   tools/bench.sh [starts] [idle seconds]
# starts: how often each program is started, in turn with the others (20,
# at least 15 for medians worth quoting); idle seconds: how long idle CPU is
# measured (60). Nothing here runs under ctest: timings depend on the
# machine and are never checked.
set -euo pipefail
cd "$(dirname "$0")/.."
starts=${1:-20}
idle_seconds=${2:-60}
build=build-bench
results=$build/bench-results

bash tools/packages.sh install run build test
cmake -S . -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DJW_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target \
  jianwufeihua jw_content jianwufeihua-speech pinyin_bench speech_bench trainer_bench answer_memory \
  bare_window bare_window_cjk startup_probe
mkdir -p "$results"

export QT_LOGGING_RULES='default.warning=false;qt.qpa.*=false'
run() {
  local name=$1
  shift
  echo "== $name"
  "$@" >"$results/$name.txt" 2>&1 || echo "   ($name failed: see $results/$name.txt)"
}
run trainer_bench env QT_QPA_PLATFORM=offscreen "$build/bench/trainer_bench" \
  --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
run pinyin_bench "$build/bench/pinyin_bench"
run speech_bench "$build/bench/speech_bench"
run answer_memory env QT_QPA_PLATFORM=offscreen "$build/bench/answer_memory"
run window_bench tests/with-x11.sh bash bench/window-bench.sh "$build" "$starts" "$idle_seconds"

echo
echo "Summary ($(nproc) CPUs, $(uname -r), $starts starts of each program)"
for name in pinyin_bench speech_bench; do
  grep -E '^[A-Za-z]+(/|[[:space:]])' "$results/$name.txt" | grep -v -E '^(Run on|CPU|Load|Benchmark)' || true
done
grep -E '_median' "$results/trainer_bench.txt" || true
cat "$results/answer_memory.txt"
echo
python3 bench/summary.py "$results"
