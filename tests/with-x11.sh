#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command on a private Xvfb display with openbox as window manager,
# then stops both. Used by the tests that need a real X server.
#   tests/with-x11.sh [--no-wm] command [args...]
set -u
wm=1
if [ "${1:-}" = "--no-wm" ]; then wm=0; shift; fi

dir=$(mktemp -d)
trap 'kill ${wm_pid:-} ${xvfb_pid:-} 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT

# Xvfb picks a free display number itself and writes it to the given fd.
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$dir/display" ] && break
  sleep 0.05
done
exec 3>&-
if [ ! -s "$dir/display" ]; then
  echo "with-x11.sh: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

if [ $wm = 1 ]; then
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  wm_pid=$!
  # Wait until openbox owns the screen's window-manager selection.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi

"$@"
