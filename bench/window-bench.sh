#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory and idle CPU of the trainer against a bare Qt window with
# a menu bar, in the same run, on the X display in $DISPLAY (tools/bench.sh
# gives it a private Xvfb with openbox).
#   bench/window-bench.sh <build dir> [starts] [idle seconds]
# Start-up is the time from starting the program until its window is mapped
# and viewable, found by polling xdotool; each program is started <starts>
# times, alternately. Resident memory (VmRSS) is read one second after the
# window maps. Idle CPU is user + system time over <idle seconds> with every
# timer running: a key typed into the input box starts the session clock,
# and nothing else takes the foreground, so the keeper has nothing to click.
set -euo pipefail
build=${1:?build directory}
starts=${2:-20}
idle_seconds=${3:-60}
trainer=$build/jianwufeihua
bare=$build/bench/bare_window
settle_seconds=1
map_timeout_ms=20000

now_ns() { date +%s%N; }

# Waits until the process has a viewable window; prints the milliseconds
# since start_ns, or fails after map_timeout_ms.
wait_for_window() {
  local pid=$1 start_ns=$2
  while ! xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "window-bench: process $pid ended before its window showed" >&2; return 1; }
    if [ $(( ($(now_ns) - start_ns) / 1000000 )) -gt $map_timeout_ms ]; then
      echo "window-bench: no window from process $pid" >&2
      return 1
    fi
  done
  echo $(( ($(now_ns) - start_ns) / 1000000 ))
}

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# utime + stime in clock ticks (fields 14 and 15, counted after the name).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# median, min and max of the numbers on stdin
summary() { sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s ms median (min %s, max %s, %d starts)", m, v[1], v[NR], NR }'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_LOGGING_RULES='default.warning=false;qt.qpa.*=false'

# The cost of one poll sets the resolution of the start-up figures.
poll_start=$(now_ns)
for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool search --onlyvisible --pid $$ >/dev/null 2>&1 || true; done
poll_ms=$(( ($(now_ns) - poll_start) / 10000000 ))

for i in $(seq 1 "$starts"); do
  for name in trainer bare; do
    program=$trainer
    [ $name = bare ] && program=$bare
    start_ns=$(now_ns)
    "$program" >/dev/null 2>&1 &
    pid=$!
    wait_for_window $pid "$start_ns" >>"$work/$name.startup"
    if [ "$i" = 1 ]; then
      sleep $settle_seconds
      resident_kib $pid >"$work/$name.rss"
    fi
    stop $pid
  done
done

ticks_per_second=$(getconf CLK_TCK)
for name in trainer bare; do
  program=$trainer
  [ $name = bare ] && program=$bare
  "$program" >/dev/null 2>&1 &
  pid=$!
  wait_for_window $pid "$(now_ns)" >/dev/null
  sleep $settle_seconds
  [ $name = trainer ] && xdotool key a
  before=$(cpu_ticks $pid)
  sleep "$idle_seconds"
  after=$(cpu_ticks $pid)
  kill -0 $pid || { echo "window-bench: the $name ended while idle" >&2; exit 1; }
  stop $pid
  awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$idle_seconds" \
    'BEGIN { printf "%.2f s CPU over %d s idle (%.2f %%)", t / hz, s, 100 * t / hz / s }' >"$work/$name.cpu"
done

echo "start-up to a viewable window (poll every ~${poll_ms} ms):"
echo "  trainer      $(summary <"$work/trainer.startup")"
echo "  bare window  $(summary <"$work/bare.startup")"
echo "resident memory ${settle_seconds} s after the window maps:"
echo "  trainer      $(cat "$work/trainer.rss") KiB"
echo "  bare window  $(cat "$work/bare.rss") KiB"
echo "idle CPU, all timers running:"
echo "  trainer      $(cat "$work/trainer.cpu")"
echo "  bare window  $(cat "$work/bare.cpu")"
