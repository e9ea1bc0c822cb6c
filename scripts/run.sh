#!/usr/bin/env bash
# Installs what is missing, builds Zem Line and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
ZEM_BUILD_DIR="${ZEM_BUILD_DIR:-$root/build}" bash "$root/scripts/build.sh" -DZEM_BUILD_TESTS=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Zem Line is a desktop program and there is no display here (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "Run it on a desktop, or under a virtual display:" >&2
  echo "  xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi
exec "${ZEM_BUILD_DIR:-$root/build}/bin/zemline"
