#!/usr/bin/env bash
# Takes every picture of docs/ again (docs/*.png and the user guide's docs/help/*.png) from the
# sanitized build in build/test, each on a virtual screen (Xvfb):
#   the options dialog and the recurrence wizard  docs/screenshots/*Screenshots.cpp
#   the main window, its category panel, the Layouts box and the Search result panel
#                                                  docs/screenshots/main_window_pictures.py
#   the filter bar, the note panel, printing, the reminder window, the task dialog and the
#   Undo History panel
#                                                  the end-to-end runs (tests/e2e), which leave
#                                                  pictures where ORLOTASK_SCREENSHOT_DIR says
# A picture in docs/ is replaced only when its pixels changed, and the number of changed pixels
# is shown: the dates and times a picture shows change with every run, so a picture that differs
# by a few of them only is better left out of a commit. Builds what it needs first (with
# scripts/dev-build.sh, under the machine's build lock) unless --no-build is given.
# Usage: scripts/screenshots.sh [--no-build]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/test"
"$root/scripts/install-deps.sh" test docs
if [[ "${1:-}" != --no-build ]]; then
  "$root/scripts/dev-build.sh" orlotask orlotask-cli notepanel_sample_database reminders_sample_database \
    orlotask_options_screenshots orlotask_wizard_screenshots
fi

shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export ORLOTASK_SCREENSHOT_DIR="$shots"

echo "The dialogs drawn with sample values"
for program in orlotask_options_screenshots orlotask_wizard_screenshots; do
  xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24 -nolisten tcp" \
    "$build/docs/screenshots/$program" "$shots"
done

echo "The main window"
dbus-run-session -- /usr/bin/python3 "$root/docs/screenshots/main_window_pictures.py" \
  "$build/src/shell/orlotask" "$build/src/cli/orlotask-cli" main_window

echo "The end-to-end runs that leave pictures"
ctest --test-dir "$build" -R '^e2e_(filter_preset|note_panel|printing|reminders|task_editor|undo)$' \
  --output-on-failure --timeout 600

# Into docs/: every picture there by its name; one that no step took is an error.
missing=0
while IFS= read -r picture; do
  taken="$shots/$(basename "$picture")"
  if [[ ! -f "$taken" ]]; then
    echo "not taken: ${picture#"$root/"}" >&2
    missing=1
    continue
  fi
  # compare prints the number of differing pixels, or an error when the sizes differ.
  differing="$(compare -metric AE "$picture" "$taken" null: 2>&1 || true)"
  [[ "$differing" =~ ^[0-9]+$ ]] || differing="another size"
  if [[ "$differing" != 0 ]]; then
    cp "$taken" "$picture"
    echo "changed: ${picture#"$root/"} ($differing pixels)"
  fi
done < <(find "$root/docs" -maxdepth 2 -name '*.png' | sort)
exit "$missing"
