#!/usr/bin/env bash
# Runs every fuzz target of a build for FUZZ_SECONDS each (default 60) from its seed corpus.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
[[ ${#targets[@]} -eq 0 ]] && { echo "No fuzz targets."; exit 0; }
each="${FUZZ_SECONDS:-60}"
for target in "${targets[@]}"; do
  name="$(basename "$target")"; area="${name#fuzz_}"
  work="$(mktemp -d)"
  seeds=()
  [[ -d "$root/fuzz/corpus/$area" ]] && seeds=("$root/fuzz/corpus/$area")
  echo "Fuzzing $area for ${each}s"
  "$target" -max_total_time="$each" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work" "${seeds[@]}" 2>"$work/log" || {
      tail -50 "$work/log"; echo "Fuzz target $area failed; artifacts in $work"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$work/log" || true
  rm -rf "$work"
done
