#!/usr/bin/env bash
# Installs the Debian packages Zem Line needs to build, test and run, and
# any further packages named as arguments (scripts/deps.sh clang ...);
# quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev googletest libbenchmark-dev
  libzip-dev libfreexl-dev
  # The program asks the window manager which window is active (it gives
  # the keyboard back only while none of another program is) and reads the
  # X events that tell of a click, a key or the keyboard reaching a window
  # (the mouse comes through the X Input extension); the window tests ask
  # the X server where the keyboard is.
  libxcb1-dev libxcb-xinput-dev
  fonts-dejavu-core fonts-liberation2
  # The desktop-use tests: a virtual display (xprop of x11-utils tells when
  # its window manager is up) under openbox and under xfwm4, which runs in
  # a D-Bus session of its own (dbus-run-session of dbus-daemon); wmctrl
  # and xdotool send a user's requests (close, maximise, Alt+F4) to it.
  xvfb xauth x11-utils openbox xfwm4 dbus-daemon
  wmctrl xdotool
  # The PDF tests read the written pages back with pdftoppm.
  poppler-utils
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
