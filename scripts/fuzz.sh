#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer and the address and
# undefined behaviour sanitizers in build-fuzz/ (or $ZEM_FUZZ_BUILD_DIR), then
# runs every target for the given number of seconds (60 by default), each
# starting from its seed corpus. Prints the executions of each target and
# what it found; exits non-zero when a target found a fault.
#
#   scripts/fuzz.sh [seconds]
#   scripts/fuzz.sh --compile-only
#
# Inputs that make a target fail are kept in build-fuzz/findings/<target>/;
# the corpus each run grew is kept in build-fuzz/corpus/<target>/.
#
# --compile-only builds the fuzz programs with clang (-Werror, as always) but
# without the sanitizers, in build-fuzzcheck/ (or $ZEM_FUZZ_CHECK_DIR), and
# runs nothing: scripts/test.sh uses it to fail when they no longer build.
# It builds with every processor; fuzzing builds with 4 (or $ZEM_FUZZ_JOBS).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# clang and libFuzzer are needed here only (the ordinary build and tests
# use the default compiler and replay the corpora without them).
bash "$root/scripts/deps.sh" clang libclang-rt-14-dev

targets=(datafile version1 defaults textimport numbertext xlsx ods xls xlsanswer)

# Configures a clang build of the fuzz programs in $1 (further cmake options
# after it) and builds them all.
build_fuzz_programs() {
  local dir="$1"
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DZEM_BUILD_FUZZ=ON -DZEM_BUILD_TESTS=OFF \
    "$@" >/dev/null
  local log="$dir/build.log"
  if ! cmake --build "$dir" --parallel "$jobs" --target fuzz_programs >"$log" 2>&1; then
    grep -v -E '^\[ *[0-9]+%\]' "$log" | tail -n 60 >&2
    echo "Build failed; the whole log is $log" >&2
    exit 1
  fi
}

if [ "${1:-}" = "--compile-only" ]; then
  jobs="${ZEM_FUZZ_JOBS:-$(nproc)}"
  build_fuzz_programs "${ZEM_FUZZ_CHECK_DIR:-$root/build-fuzzcheck}" -DCMAKE_BUILD_TYPE=Release -DZEM_SANITIZE=OFF
  exit 0
fi

seconds="${1:-60}"
jobs="${ZEM_FUZZ_JOBS:-4}"
build="${ZEM_FUZZ_BUILD_DIR:-$root/build-fuzz}"
build_fuzz_programs "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEM_SANITIZE=ON

# The .xls target reads through the reader process beside it (built as it
# ships, without the sanitizers): it must start here, or every input would
# only be refused as unreadable.
if ! "$build/bin/zemxlsread" "$root/fuzz/corpus/xls/sample.xls" 2>/dev/null | tail -n 1 | grep -qx END; then
  echo "The .xls reader process $build/bin/zemxlsread does not start" >&2
  exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
failed=0
summary=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  cp -n "$root/fuzz/corpus/$t/"* "$corpus/" 2>/dev/null || true
  if [ -d "$root/fuzz/regressions/$t" ]; then
    cp -n "$root/fuzz/regressions/$t/"* "$corpus/" 2>/dev/null || true
  fi
  out="$build/fuzz_$t.log"
  # A few seconds and a few hundred MB for any one input, as for the
  # readers in the program; larger inputs than a workbook part are not
  # needed to reach the readers' paths.
  status=0
  "$build/bin/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$out" 2>&1 || status=$?
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out" | grep -o '[0-9]*$' | tail -n 1)"
  found="$(find "$findings" -type f | wc -l)"
  summary+=("$(printf '%-12s %12s executions  %s finding(s)  exit %s' "$t" "${runs:-?}" "$found" "$status")")
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$out" | head -n 20 >&2 || true
  fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
