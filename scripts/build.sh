#!/usr/bin/env bash
# Configures and builds Zem Line (Release) in build/ (or $ZEM_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEM_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
log="$build/build.log"
if ! cmake --build "$build" --parallel "$(nproc)" >"$log" 2>&1; then
  grep -v -E '^\[ *[0-9]+%\]' "$log" | tail -n 60 >&2
  echo "Build failed; the whole log is $log" >&2
  exit 1
fi
