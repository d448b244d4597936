#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory and idle CPU of the trainer against three yardsticks,
# in the same run, on the X display in $DISPLAY (tools/bench.sh gives it a
# private Xvfb with openbox), all from bench/BareWindow.cpp:
#   bare      a bare Qt window with a menu bar,
#   faces     the same window drawing one line in each of the template's two
#             CJK faces: the least the template's look costs,
#   captions  the same faces drawing every caption of the trainer's first
#             frame with plain widgets of the same kinds: the same window
#             without the trainer behind it,
#   trainer
# Each start runs under bench/startup_probe, which watches the window
# through the X server: first paint, first full paint at the final size,
# CPU time at first paint, memory one second after the map. The programs
# start in turn (bare, faces, captions, trainer, bare, ...), <starts> times each, and
# every figure is the median. Idle CPU is measured over <idle seconds> after
# one key typed into each window: the trainer's session clock then runs,
# with every other timer; and for the trainer once more after "ab", a wrong
# answer, whose judgement picture then plays, and once untouched. Each idle
# run also counts the program's wake-ups (its threads put on a CPU).
# With a second build directory, its trainer ("before") takes its turn too.
#   bench/window-bench.sh <build dir> [starts] [idle seconds] [build dir before]
# Prints one line per program and figure: "<program> <figure> <median> <min> <max>".
set -euo pipefail
build=${1:?build directory}
starts=${2:-20}
idle_seconds=${3:-60}
before=${4:-}
probe=$build/bench/startup_probe
names=(bare faces captions trainer)
declare -A programs=(
  [bare]=$build/bench/bare_window
  [faces]=$build/bench/bare_window_cjk
  [captions]=$build/bench/bare_window_captions
  [trainer]=$build/jianwufeihua
)
if [ -n "$before" ]; then
  names+=(before)
  programs[before]=$before/jianwufeihua
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_LOGGING_RULES='default.warning=false;qt.qpa.*=false'

for _ in $(seq 1 "$starts"); do
  for name in "${names[@]}"; do
    "$probe" -- "${programs[$name]}" >>"$work/$name.starts" || echo "window-bench: a start of $name failed" >&2
  done
done
for name in "${names[@]}"; do
  "$probe" --idle "$idle_seconds" -- "${programs[$name]}" >"$work/$name.idle" || echo "window-bench: $name idle failed" >&2
  case $name in
    trainer | before)
      "$probe" --idle "$idle_seconds" --keys "a b" -- "${programs[$name]}" | sed 's/idle_/idle_wrong_/g' >>"$work/$name.idle" ||
        echo "window-bench: $name idle after a wrong answer failed" >&2
      "$probe" --idle "$idle_seconds" --keys "" -- "${programs[$name]}" | sed 's/idle_/idle_untouched_/g' >>"$work/$name.idle" ||
        echo "window-bench: $name idle untouched failed" >&2
      ;;
  esac
done

# name=value pairs in, "<program> <figure> <median> <min> <max>" out.
for name in "${names[@]}"; do
  { cat "$work/$name.starts"; grep -o 'idle_[a-z_]*=[^ ]*' "$work/$name.idle" || true; } | awk -v program="$name" '
    { for (i = 1; i <= NF; ++i) { split($i, kv, "="); values[kv[1]] = values[kv[1]] " " kv[2] } }
    END {
      for (figure in values) {
        n = split(substr(values[figure], 2), v, " ")
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
        median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "%s %s %s %s %s\n", program, figure, median, v[1], v[n]
      }
    }' | sort
done
