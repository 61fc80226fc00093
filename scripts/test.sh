#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, by
# label, the fastest first (unit, widget, e2e); builds the release configuration with the system
# compiler (GCC), runs its unit tests, tests the installation and the Debian package made from
# it and runs each benchmark once; then builds the fuzz targets in a tree of their own, replays
# their corpus and runs each for a short while, two at a time.
# Warnings are errors in every build. Compiles through ccache (its cache is the user's, so a
# second run on the same machine is fast) under the machine's build lock. Installs what it needs
# first. Prints the time of each phase at the end, also when a phase fails.
set -euo pipefail
source "$(dirname "$0")/trees.sh"
root="$orlotask_root"

# The phase table: each phase's name, seconds, seconds spent waiting for the build lock (another
# build on the machine) and outcome.
phase_rows=()
phase_name=""
phase_start=0
export ORLOTASK_LOCK_WAITS="$(mktemp)"
phase() {
  phase_done ok
  phase_name="$1"
  phase_start=$SECONDS
  : >"$ORLOTASK_LOCK_WAITS"
  echo "=== $phase_name"
}
phase_done() {
  [[ -n "$phase_name" ]] || return 0
  local waited
  waited=$(awk '{ s += $1 } END { print s + 0 }' "$ORLOTASK_LOCK_WAITS")
  phase_rows+=("$phase_name|$((SECONDS - phase_start))|$waited|$1")
  phase_name=""
}
mss() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
print_phases() {
  local row name secs waited outcome total=0 total_waited=0
  echo
  printf '%-40s %8s  %s\n' "Phase" "Time" ""
  for row in "${phase_rows[@]}"; do
    IFS='|' read -r name secs waited outcome <<<"$row"
    total=$((total + secs)); total_waited=$((total_waited + waited))
    printf '%-40s %8s  %s%s\n' "$name" "$(mss "$secs")" \
      "$( ((waited == 0)) || echo "(of which $(mss "$waited") waiting for the build lock) ")" \
      "$([[ $outcome == ok ]] || echo "$outcome")"
  done
  printf '%-40s %8s  %s\n' "total" "$(mss "$total")" \
    "$( ((total_waited == 0)) || echo "(of which $(mss "$total_waited") waiting for the build lock)")"
  rm -f "$ORLOTASK_LOCK_WAITS"
}
on_exit() {
  local status=$?
  if [[ $status -ne 0 ]]; then phase_done FAILED; else phase_done ok; fi
  print_phases
  exit "$status"
}
trap on_exit EXIT

# ctest_label <build dir> <label>: runs the tests of one label, two at a time.
ctest_label() {
  ctest --test-dir "$1" -L "^$2\$" --no-tests=error --output-on-failure -j2 --timeout 600
}

phase "apt (install-deps)"
"$root/scripts/install-deps.sh" build package test
# strict_string_checks is left off: libxkbcommon hands strndup unterminated buffers, as strndup allows.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"

phase "format of changed C++ files"
"$root/scripts/check-format.sh"

build="$root/build/test"
phase "sanitized tree: configure + build"
orlotask_ccache_zero
orlotask_locked orlotask_configure test "$build"
orlotask_locked orlotask_build "$build"
orlotask_ccache_stats
for label in unit widget e2e; do
  phase "sanitized tests: $label"
  ctest_label "$build" "$label"
done
# A test without one of those labels still runs (tests/CMakeLists.txt warns about it).
others='^(unit|widget|e2e)$'
if ctest --test-dir "$build" -N -LE "$others" | grep -q '^ *Test *#'; then
  phase "sanitized tests: without a label"
  ctest --test-dir "$build" -LE "$others" --output-on-failure -j2 --timeout 600
fi

# The release build a packager makes, with GCC: a second compiler's check of the unit tests,
# the installation and the package, and the benchmarks run once each.
gcc_build="$root/build/gcc"
phase "gcc release tree: configure + build"
orlotask_ccache_zero
orlotask_locked orlotask_configure gcc "$gcc_build"
orlotask_locked orlotask_build "$gcc_build"
orlotask_ccache_stats
phase "gcc tests: unit"
ctest_label "$gcc_build" unit
phase "gcc tests: install (stage, package)"
ctest_label "$gcc_build" install
phase "gcc benchmarks: one run each"
ctest_label "$gcc_build" bench

# The fuzz targets in a tree of their own: only they and what they link carry the fuzzer's
# instrumentation.
fuzz_build="$root/build/fuzz"
phase "fuzz tree: configure + build"
orlotask_ccache_zero
orlotask_locked orlotask_configure fuzz "$fuzz_build"
orlotask_locked orlotask_build "$fuzz_build" fuzzers
orlotask_ccache_stats
phase "fuzz: corpus replay"
ctest_label "$fuzz_build" fuzz
phase "fuzz: ${FUZZ_SECONDS:-60}s a target, two at a time"
"$root/scripts/fuzz.sh" "$fuzz_build"
phase_done ok
echo "All tests passed."
