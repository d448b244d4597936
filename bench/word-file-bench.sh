#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a large word file costs the trainer against the shipped one, in the
# same run, on the X display in $DISPLAY (tools/bench.sh gives it a private
# Xvfb with openbox). Single-character files of 64 KB, 10 MB and 60 MB: in
# GBK in 内容/ beside the program, in the shipped file's place, and in
# UTF-8, one character a line, as a learner's own list:
#   start   each folder's trainer, started in turn, <starts> times each, under
#           bench/startup_probe: first paint, CPU time to it, memory 1 s
#           after the map;
#   switch  bench/word_file_bench: the reload of the single characters in
#           process (the median of 15 in each run, five runs in turn) and the
#           memory after it.
# With a second build directory, its trainer ("before") starts on the same
# files too, and its word_file_bench, if it has one, switches on them.
#   bench/word-file-bench.sh <build dir> [starts] [build dir before]
# Prints one line per start or run, "<tree>-<file> start|switch name=value ...",
# which bench/word_file_summary.py turns into a table.
set -euo pipefail
build=${1:?build directory}
starts=${2:-15}
before=${3:-}
probe=$build/bench/startup_probe
bench=$build/bench/word_file_bench
switch_runs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_LOGGING_RULES='default.warning=false;qt.qpa.*=false'

files=(shipped gbk-64K gbk-10M gbk-60M utf8-64K utf8-10M utf8-60M)
bytes() { case $1 in *-64K) echo 65536 ;; *-10M) echo 10485760 ;; *-60M) echo 62914560 ;; *) echo 0 ;; esac; }
form() { case $1 in utf8-*) echo utf8 ;; *) echo gbk ;; esac; }
trees=(trainer)
declare -A builds=([trainer]=$build)
if [ -n "$before" ]; then
  trees+=(before)
  builds[before]=$before
fi

# A folder for each tree and file: the program with its 内容/, and a data
# folder of the learner's own.
for tree in "${trees[@]}"; do
  for file in "${files[@]}"; do
    folder=$work/$tree-$file
    mkdir -p "$folder/own/jianwufeihua/内容"
    cp -r "${builds[$tree]}/jianwufeihua" "${builds[$tree]}/内容" "$folder/"
    case $file in
      gbk-*) "$bench" write "$(bytes "$file")" gbk "$folder/内容/单字.txt" ;;
      utf8-*) "$bench" write "$(bytes "$file")" utf8 "$folder/own/jianwufeihua/内容/单字.txt" ;;
    esac
  done
done

for _ in $(seq 1 "$starts"); do
  for tree in "${trees[@]}"; do
    for file in "${files[@]}"; do
      folder=$work/$tree-$file
      if line=$(XDG_DATA_HOME=$folder/own "$probe" -- "$folder/jianwufeihua"); then
        echo "$tree-$file start $line"
      else
        echo "word-file-bench: a start of $tree on $file failed" >&2
      fi
    done
  done
done
# In process, by each tree's own word_file_bench where it has one.
for _ in $(seq 1 "$switch_runs"); do
  for tree in "${trees[@]}"; do
    tree_bench=${builds[$tree]}/bench/word_file_bench
    [ -x "$tree_bench" ] || continue
    for file in "${files[@]}"; do
      if line=$("$tree_bench" switch "$(bytes "$file")" "$(form "$file")"); then
        echo "$tree-$file switch $line"
      else
        echo "word-file-bench: the switch of $tree on $file failed" >&2
      fi
    done
  done
done
