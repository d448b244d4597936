#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ file of the tree is not formatted as .clang-format says.
# The generated pinyin table keeps its generator's layout.
#   tests/check_format.sh [clang-format]
set -u
cd "$(dirname "$0")/.."
format=${1:-clang-format}
status=0
while IFS= read -r -d '' file; do
  if ! "$format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (run: $format -i $file)"
    status=1
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' ':!aids/PinyinTable.cpp')
exit $status
