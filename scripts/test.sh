#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# builds the release configuration with the system compiler (GCC) and tests the installation
# and the Debian package made from it; then runs each fuzz target for a short while.
# Warnings are errors in both builds. Installs what it needs first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" build package test

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DORLOTASK_WERROR=ON -DORLOTASK_SANITIZE=ON -DORLOTASK_BUILD_FUZZ=ON -DORLOTASK_BUILD_BENCH=ON
cmake --build "$build" -j2
# strict_string_checks is left off: libxkbcommon hands strndup unterminated buffers, as strndup allows.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 600

# The release build a packager makes; its unit tests already ran above, so only the
# installation and package tests run here.
gcc_build="$root/build/gcc"
cmake -S "$root" -B "$gcc_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DORLOTASK_WERROR=ON -DORLOTASK_INSTALL_TESTS=ON
cmake --build "$gcc_build" -j2
ctest --test-dir "$gcc_build" -L install --output-on-failure --timeout 600
"$root/scripts/fuzz.sh" "$build"
echo "All tests passed."
