#!/usr/bin/env bash
# Developer build of the release tree with the system compiler (GCC) in build/gcc, warnings as
# errors, serialised through the same lock as dev-build.sh. GCC warns where clang does not
# (-Wshadow for a parameter named like a member, -Wdangling-else around GoogleTest's EXPECT
# macros, -Wrestrict on "text" + std::string): run it before committing, as CI builds this tree.
# Usage: scripts/gcc-build.sh [target ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/gcc"
exec 9>/tmp/orlotask-build.lock
flock 9
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DORLOTASK_WERROR=ON -DORLOTASK_INSTALL_TESTS=ON -DORLOTASK_SKIP_INCOMPLETE_TARGETS=ON >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j2 "${targets[@]}"
