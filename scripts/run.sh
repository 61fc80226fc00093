#!/usr/bin/env bash
# Builds the program (release) and starts it. Installs what it needs first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" build
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DORLOTASK_BUILD_TESTS=OFF
cmake --build "$build" -j2 --target orlotask orlotask-cli
exec "$build/src/shell/orlotask" "$@"
