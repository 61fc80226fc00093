#!/usr/bin/env bash
# Developer build of the release tree with the system compiler (GCC) in build/gcc, warnings as
# errors, with the benchmarks, serialised through the same lock as dev-build.sh. GCC warns where
# clang does not (-Wshadow for a parameter named like a member, -Wdangling-else around
# GoogleTest's EXPECT macros, -Wrestrict on "text" + std::string): run it before committing, as
# CI builds this tree and runs its unit tests. It has no precompiled headers, so a file that
# misses an #include of a Qt header fails here.
# Usage: scripts/gcc-build.sh [target ...]
set -euo pipefail
source "$(dirname "$0")/trees.sh"
build="$orlotask_root/build/gcc"
exec 9>"$orlotask_build_lock"
flock 9
orlotask_configure gcc "$build" -DORLOTASK_SKIP_INCOMPLETE_TARGETS=ON >/dev/null
orlotask_build "$build" "$@"
