#!/usr/bin/env bash
# Developer build of the sanitized test tree, serialised through a lock so that two people
# (or helpers) sharing this machine never compile at the same time.
# Usage: scripts/dev-build.sh [target ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/test"
exec 9>/tmp/orlotask-build.lock
flock 9
# Configured every time: folders added since the last run are picked up.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DORLOTASK_WERROR=ON -DORLOTASK_SANITIZE=ON -DORLOTASK_BUILD_FUZZ=ON -DORLOTASK_BUILD_BENCH=ON -DORLOTASK_SKIP_INCOMPLETE_TARGETS=ON >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j2 "${targets[@]}"
