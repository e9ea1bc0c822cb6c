#!/usr/bin/env bash
# Runs a command on a virtual X display of its own with a window manager, as
# a desktop user's session has one, then ends both:
#
#   scripts/desktop-session.sh [openbox|xfwm4] COMMAND [ARGS...]
#
# The command gets DISPLAY, QT_QPA_PLATFORM=xcb and a session bus; its exit
# status is the script's. Each session takes a free display number of its own from a high
# range, so sessions run side by side and leave the low numbers to X servers
# started by hand. The tests use it to run the desktop-use tests, where the
# window manager minimises, activates and places the windows.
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

# A display number from 100-899, tried from a random start: the X server
# takes /tmp/.X<n>-lock and stops at once when another server holds that
# number, and the next number is tried.
# -noreset: without it the server resets when its last client leaves, and a
# poll below that connects and leaves while the window manager is still
# connecting would drop the window manager with the reset.
display=""
first=$((RANDOM % 800))
for attempt in $(seq 0 99); do
  n=$((100 + (first + attempt) % 800))
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
  xpid=$!
  # Up to a minute, also on a busy machine: ready once the lock is its own
  # and it answers on the display.
  deadline=$((SECONDS + 60))
  while kill -0 "$xpid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$xpid" ] \
       && xprop -display ":$n" -root >/dev/null 2>&1; then
      display=":$n"
      break 2
    fi
    sleep 0.05
  done
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  xpid=""
  [ "$SECONDS" -ge "$deadline" ] && break
done
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY="$display"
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

# The command in a session bus of its own, as a desktop user's programs
# have one. Without a bus, Qt on X asks libdbus for the session bus anyway
# (for the accessibility bus), and libdbus, finding no dbus-launch to start
# one, loses the 1 KB it read the failure into: the sanitizer runs report
# that as a leak of every desktop-use test.
dbus-run-session -- "$@"
status=$?
if [ "$status" -ne 0 ] && ! kill -0 "$wpid" 2>/dev/null; then
  wm_died "ended during the run"
fi
exit "$status"
