#!/usr/bin/env bash
# Builds Zem Line with its tests under the address and undefined behaviour
# sanitizers, with GCC or clang, in build-sanitize-<compiler>/ (or
# $ZEM_SANITIZE_BUILD_DIR), and runs every test there. A test fails on any
# report: a memory fault, undefined behaviour, or memory still allocated and
# unreachable when it ends (LeakSanitizer). No suppressions are used. Not part
# of CI: the build takes several minutes and the tests run slower.
#
#   scripts/sanitize.sh [gcc|clang] [ctest options...]
#
# GCC by default; the ctest options choose tests, e.g.
#   scripts/sanitize.sh clang -R ImportTest
#
# The .xls reader process (zemxlsread) is built as it ships, without the
# sanitizers, as in the fuzzing build (see app/CMakeLists.txt).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
compiler="${1:-gcc}"
[ $# -gt 0 ] && shift
case "$compiler" in
  gcc) cxx=g++; bash "$root/scripts/deps.sh" ;;
  clang) cxx=clang++; bash "$root/scripts/deps.sh" clang libclang-rt-14-dev ;;
  *) echo "usage: scripts/sanitize.sh [gcc|clang] [ctest options...]" >&2; exit 2 ;;
esac
build="${ZEM_SANITIZE_BUILD_DIR:-$root/build-sanitize-$compiler}"
jobs="${ZEM_SANITIZE_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DZEM_SANITIZE=ON -DZEM_BUILD_TESTS=ON >/dev/null
log="$build/build.log"
if ! cmake --build "$build" --parallel "$jobs" >"$log" 2>&1; then
  grep -v -E '^\[ *[0-9]+%\]' "$log" | tail -n 60 >&2
  echo "Build failed; the whole log is $log" >&2
  exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@"
