#!/usr/bin/env bash
# Builds Zem Line with its tests under the address and undefined behaviour
# sanitizers, with GCC or clang, in build-sanitize-<compiler>/ (or
# $ZEM_SANITIZE_BUILD_DIR), and runs every test there. A test fails on any
# report: a memory fault, undefined behaviour, or memory still allocated and
# unreachable when it ends (LeakSanitizer). No suppressions are used; one
# runtime option works around a fault of the sanitizer runtime itself (see
# ASAN_OPTIONS below). Not part of CI: the build takes several minutes and the
# tests run slower.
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

# intercept_tls_get_addr=0 works around a fault of the sanitizer runtimes of
# GCC 12 and clang 14, not of the program. They watch __tls_get_addr to learn
# where the thread-local block of each library loaded with dlopen lies, and
# take a block that starts 16 bytes into a 4 KB page for one that older
# glibc versions mapped with its size and start in the 16 bytes before it.
# The glibc here takes such a block with malloc (libjpeg's 8 bytes, when
# Qt's JPEG plugin is loaded to print a PDF), so those 16 bytes are the
# allocator's own header: LeakSanitizer then scans from the id of the stack
# that took the block (0x3xxx) to 0x8000xxxxx and its thread crashes at exit
# ("Tracer caught signal 11"). Whether the block lands there depends only on
# how many small blocks were taken before it, so any change to the program
# can bring it or take it away. Without the interception the leak check still
# sees what a thread-local block holds: the blocks are allocations themselves,
# reached through the thread's own records, which it scans.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 600 "$@"
