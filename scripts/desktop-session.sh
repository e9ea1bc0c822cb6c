#!/usr/bin/env bash
# Runs a command on a virtual X display of its own with a window manager, as
# a desktop user's session has one, then ends both:
#
#   scripts/desktop-session.sh [openbox|xfwm4] COMMAND [ARGS...]
#
# The command gets DISPLAY and QT_QPA_PLATFORM=xcb; its exit status is the
# script's. The display number is chosen by the X server, so sessions can
# run side by side. The tests use it to run the desktop-use tests, where
# the window manager minimises, activates and places the windows.
set -uo pipefail
wm="${1:?window manager: openbox or xfwm4}"
shift
case "$wm" in
  openbox) wm_command=(openbox --sm-disable) ;;
  xfwm4) wm_command=(dbus-run-session -- xfwm4 --compositor=off --sm-client-disable) ;;
  *) echo "Unknown window manager: $wm" >&2; exit 2 ;;
esac

work="$(mktemp -d)"
xpid=""
wpid=""
finish() {
  [ -n "$wpid" ] && kill -- "-$wpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# -noreset: without it the server resets when its last client leaves, and a
# poll below that connects and leaves while the window manager is still
# connecting would drop the window manager with the reset.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb

wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
wm_died() {
  local status
  wait "$wpid" 2>/dev/null
  status=$?
  wpid=""
  echo "The window manager $wm $1 (exit status $status):" >&2
  cat "$work/wm.log" >&2
}

# The window manager in a process group of its own, so it ends with all it
# started (xfwm4 runs inside a session bus of its own).
setsid "${wm_command[@]}" >"$work/wm.log" 2>&1 &
wpid=$!
# Up to a minute, also on a busy machine; no longer once it has died.
deadline=$((SECONDS + 60))
until wm_running; do
  if ! kill -0 "$wpid" 2>/dev/null; then
    wm_died "ended before it took the display"
    exit 1
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "The window manager $wm did not take the display within a minute:" >&2
    cat "$work/wm.log" >&2
    exit 1
  fi
  sleep 0.05
done

"$@"
status=$?
if [ "$status" -ne 0 ] && ! kill -0 "$wpid" 2>/dev/null; then
  wm_died "ended during the run"
fi
exit "$status"
