#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan and UBSan on, every library
# instrumented) into fuzz-build/ and runs them side by side for a while.
#   tools/fuzz.sh [seconds] [target...]
# Targets: text_rules_fuzz word_slice_fuzz pinyin_fuzz chm_file_fuzz (all by
# default); 600 seconds each by default. The corpus grows in
# fuzz-build/corpus/<target>/ from one run to the next; a crash is written to
# fuzz-build/artifacts/<target>/ and reproduced with
#   fuzz-build/fuzz/<target> fuzz-build/artifacts/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-600}
shift || true
all_targets=(text_rules_fuzz word_slice_fuzz pinyin_fuzz chm_file_fuzz)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

bash tools/packages.sh install run build test
build=fuzz-build
cmake -S . -B "$build" -G "Unix Makefiles" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DJW_SANITIZE=ON -DJW_BENCHMARKS=OFF \
  -DCMAKE_PROJECT_jianwufeihua_INCLUDE="$root/fuzz/FuzzBuild.cmake" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Seeds: real word files, the About text, the compiled help file.
seed() {
  local target=$1
  local corpus=$build/corpus/$target
  mkdir -p "$corpus" "$build/artifacts/$target" "$build/logs"
  case "$target" in
    text_rules_fuzz|pinyin_fuzz)
      head -c 64 内容/单字.txt >"$corpus/seed-characters"
      head -c 64 内容/关于.txt >"$corpus/seed-about" ;;
    word_slice_fuzz)
      local n=0
      for f in 内容/*.txt; do
        n=$((n + 1))
        head -c 600 "$f" >"$corpus/seed-words-$n"
      done ;;
    chm_file_fuzz)
      cp help/help.chm "$corpus/seed-help.chm" ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in "${targets[@]}"; do
  seed "$target"
  # Qt would complain about every offscreen window otherwise.
  QT_LOGGING_RULES='*=false' "$build/fuzz/$target" "$build/corpus/$target" \
    -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target/" >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
done

echo
printf '%-18s %14s %12s  %s\n' target executions corpus result
for target in "${targets[@]}"; do
  log=$build/logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  units=$(find "$build/corpus/$target" -type f | wc -l)
  result=clean
  grep -q -E 'ERROR: (AddressSanitizer|libFuzzer)|runtime error:|broken promise' "$log" && result="FOUND: see $log"
  printf '%-18s %14s %12s  %s\n' "$target" "${runs:-?}" "$units" "$result"
done
exit $status
