#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then runs each fuzz target for a short while. Installs what it needs first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" build test

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DORLOTASK_SANITIZE=ON -DORLOTASK_BUILD_FUZZ=ON -DORLOTASK_BUILD_BENCH=ON
cmake --build "$build" -j2
# strict_string_checks is left off: libxkbcommon hands strndup unterminated buffers, as strndup allows.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 600
"$root/scripts/fuzz.sh" "$build"
echo "All tests passed."
