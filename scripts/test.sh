#!/usr/bin/env bash
# Installs what is missing, builds Zem Line with its tests and runs them all.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEM_BUILD_DIR:-$root/build}"
bash "$root/scripts/deps.sh"
ZEM_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DZEM_BUILD_TESTS=ON

# The fuzz programs, compiled with clang and not run: a change that breaks
# them fails here (scripts/fuzz.sh builds them for fuzzing and runs them).
bash "$root/scripts/fuzz.sh" --compile-only

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
