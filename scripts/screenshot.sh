#!/usr/bin/env bash
# Takes the README's screenshot: the program on a virtual screen with a generated database of
# 1,000 tasks grouped by category (the generated task layout), the first group expanded.
# Needs a build in build/test (scripts/dev-build.sh orlotask orlotask-cli) and imagemagick.
# Usage: scripts/screenshot.sh OUT.png
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/docs/task-grid-1000-tasks.png}")"
work="$(mktemp -d)"
trap 'kill "${prog:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/Data"
"$root/build/test/src/cli/orlotask-cli" generate --tasks 1000 --seed 7 "$work/Data/tm_date.dat"
Xvfb :77 -screen 0 1400x860x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
sleep 1
export DISPLAY=:77 ORLOTASK_HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
"$root/build/test/src/shell/orlotask" >/dev/null 2>&1 & prog=$!
window=""
for _ in $(seq 1 100); do
  window="$(xdotool search --onlyvisible --name '^Orlotask$' 2>/dev/null | head -1 || true)"
  [[ -n "$window" ]] && break
  sleep 0.3
done
xdotool windowsize "$window" 1400 860 windowmove "$window" 0 0
sleep 3
xdotool mousemove 80 90 click 1 && sleep 0.5 && xdotool key Right && sleep 1
import -window root "$out"
kill -TERM "$prog"; wait "$prog" || true
echo "Wrote $out"
