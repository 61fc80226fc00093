#!/usr/bin/env bash
# Developer build of the sanitized test tree in build/test, serialised through a lock so that two
# people (or helpers) sharing this machine never compile at the same time.
# Usage: scripts/dev-build.sh [target ...]
set -euo pipefail
source "$(dirname "$0")/trees.sh"
build="$orlotask_root/build/test"
exec 9>"$orlotask_build_lock"
flock 9
# Configured every time: folders added since the last run are picked up.
orlotask_configure test "$build" -DORLOTASK_SKIP_INCOMPLETE_TARGETS=ON >/dev/null
orlotask_build "$build" "$@"
