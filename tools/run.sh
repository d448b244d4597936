#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the trainer needs (when missing), builds it into build/ and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/packages.sh install run build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJW_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target jianwufeihua jianwufeihua-help
exec build/jianwufeihua
