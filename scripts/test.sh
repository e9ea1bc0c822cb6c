#!/usr/bin/env bash
# Installs what is missing, builds Zem Line with its tests and runs them all.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEM_BUILD_DIR:-$root/build}"
bash "$root/scripts/deps.sh"
ZEM_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DZEM_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
