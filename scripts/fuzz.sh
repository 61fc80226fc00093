#!/usr/bin/env bash
# Runs every fuzz target of a fuzz tree for FUZZ_SECONDS each (default 60) from its seed corpus,
# FUZZ_JOBS targets at a time (default 2, one a core).
# Usage: scripts/fuzz.sh [build dir]
# Without a build dir it first builds the fuzz tree build/fuzz (scripts/trees.sh) under the
# build lock.
set -euo pipefail
source "$(dirname "$0")/trees.sh"
root="$orlotask_root"
if [[ $# -ge 1 ]]; then
  build="$1"
else
  build="$root/build/fuzz"
  orlotask_locked orlotask_configure fuzz "$build" >/dev/null
  orlotask_locked orlotask_build "$build" fuzzers
fi
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
[[ ${#targets[@]} -eq 0 ]] && { echo "No fuzz targets."; exit 0; }
each="${FUZZ_SECONDS:-60}"
jobs_at_once="${FUZZ_JOBS:-2}"

# fuzz_one <target>: fuzzes one target; its log is printed when it fails.
fuzz_one() {
  local target="$1" name area work
  name="$(basename "$target")"; area="${name#fuzz_}"
  work="$(mktemp -d)"
  local seeds=()
  [[ -d "$root/fuzz/corpus/$area" ]] && seeds=("$root/fuzz/corpus/$area")
  if "$target" -max_total_time="$each" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
       -artifact_prefix="$work/" "$work" "${seeds[@]}" 2>"$work/log"; then
    echo "Fuzzed $area for ${each}s: $(grep -E '^stat::number_of_executed_units' "$work/log" || true)"
    rm -rf "$work"
  else
    tail -50 "$work/log"
    echo "Fuzz target $area failed; artifacts in $work"
    return 1
  fi
}

echo "Fuzzing ${#targets[@]} targets for ${each}s each, $jobs_at_once at a time"
failed=0
running=0
for target in "${targets[@]}"; do
  if (( running >= jobs_at_once )); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while (( running > 0 )); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
