#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command on a private Xvfb display with a window manager, then
# stops both. Used by the tests that need a real X server.
#   tests/with-x11.sh [--wm openbox|mutter|kwin|none | --no-wm] command [args...]
# openbox is the default; --no-wm is --wm none. mutter and kwin run as X11
# window managers (mutter --x11, kwin_x11), each with a session bus of its own.
# Exits 77 (a skipped test) when the window manager asked for is not installed.
set -u
wm=openbox
case "${1:-}" in
  --no-wm) wm=none; shift ;;
  --wm) wm=${2:-}; shift 2 ;;
esac
case "$wm" in
  openbox) wm_command=(openbox --sm-disable) ;;
  mutter) wm_command=(mutter --x11 --replace --sm-disable) ;;
  kwin) wm_command=(kwin_x11 --replace) ;;
  none) wm_command=() ;;
  *) echo "with-x11.sh: unknown window manager '$wm' (openbox, mutter, kwin, none)" >&2; exit 2 ;;
esac
if [ ${#wm_command[@]} -gt 0 ] && ! command -v "${wm_command[0]}" >/dev/null; then
  echo "with-x11.sh: ${wm_command[0]} is not installed (tools/packages.sh install test)" >&2
  exit 77
fi

# Waits until the command succeeds, for up to a minute: on a loaded machine
# (the whole suite in parallel) a server can take many seconds to come up.
# Gives up early when the process with the given pid has ended.
wait_for() {
  local pid=$1 deadline=$((SECONDS + 60))
  shift
  until "$@"; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$pid" 2>/dev/null; then
      "$@"
      return
    fi
    sleep 0.05
  done
}

dir=$(mktemp -d)
trap 'kill ${wm_pid:-} ${bus_pid:-} ${xvfb_pid:-} 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT

# Xvfb picks a free display number itself and writes it to the given fd.
# -noreset: by default the server resets whenever its last client leaves, and
# a client that connects meanwhile (the manager just after a check below, a
# test's program after another's) is turned away.
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for $xvfb_pid test -s "$dir/display"
exec 3>&-
export DISPLAY=":$(head -n1 "$dir/display")"
if [ "$DISPLAY" = ":" ] || ! wait_for $xvfb_pid xdpyinfo >/dev/null 2>&1; then
  echo "with-x11.sh: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# Which manager the command runs under, for tests that must know.
export JW_WINDOW_MANAGER=$wm

if [ ${#wm_command[@]} -gt 0 ]; then
  if [ "$wm" != openbox ]; then
    # mutter and kwin want a session bus and a runtime folder; the command
    # shares them, as a desktop session's programs do.
    mkdir -m 700 "$dir/runtime"
    export XDG_RUNTIME_DIR="$dir/runtime"
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || exit 1
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    bus_pid=$(sed -n 2p <<<"$bus")
  fi
  # In a session of its own, away from the caller's terminal and signals.
  setsid "${wm_command[@]}" </dev/null >"$dir/wm.log" 2>&1 &
  wm_pid=$!
  # Wait until the manager has taken the screen; the tests that need it
  # must not start without it.
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  if ! wait_for $wm_pid wm_ready; then
    echo "with-x11.sh: $wm did not start on $DISPLAY" >&2
    cat "$dir/wm.log" "$dir/xvfb.log" >&2
    exit 1
  fi
fi

"$@"
status=$?
# A manager that ended under the command leaves tests failing for no fault of
# theirs: say why.
if [ -n "${wm_pid:-}" ] && ! kill -0 $wm_pid 2>/dev/null; then
  echo "with-x11.sh: $wm ended during the run" >&2
  cat "$dir/wm.log" >&2
fi
exit $status
