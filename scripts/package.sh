#!/usr/bin/env bash
# Builds the Debian package of the program with the system compiler (release build) and prints
# its path. Installs what it needs first. Usage: scripts/package.sh [BUILD_DIR]
# Then: sudo apt install ./build/package/package/orlotask_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" build package
build="$(realpath -m "${1:-$root/build/package}")"
options=()
# A fresh tree builds without the tests; a tree configured before keeps its choice.
[[ -f "$build/CMakeCache.txt" ]] || options+=(-DORLOTASK_BUILD_TESTS=OFF)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ "${options[@]}"
cmake --build "$build" -j2
rm -f "$build"/package/orlotask_*.deb
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
ls "$build"/package/orlotask_*.deb
