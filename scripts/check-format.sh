#!/usr/bin/env bash
# Checks that the C++ files changed since the tree was last formatted as a whole (the newest
# commit in .git-blame-ignore-revs) follow .clang-format; with --all, every C++ file.
# Usage: scripts/check-format.sh [--all]   (prints what clang-format would change; exit 1 if any)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 1; }

cxx='\.(h|cpp)$'
files=()
base="$(grep -E '^[0-9a-f]{40}$' .git-blame-ignore-revs 2>/dev/null | tail -1 || true)"
if [[ "${1:-}" == "--all" || -z "$base" ]] || ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  mapfile -t files < <(git ls-files src tests bench fuzz docs | grep -E "$cxx" || true)
else
  # Committed changes since the formatting, and what the working tree changes on top of them.
  mapfile -t files < <({ git diff --name-only --diff-filter=ACMR "$base" -- src tests bench fuzz docs
                         git ls-files --others --exclude-standard src tests bench fuzz docs; } |
                       grep -E "$cxx" | sort -u || true)
fi

bad=0
for file in "${files[@]}"; do
  [[ -f "$file" ]] || continue
  if ! clang-format --dry-run --Werror "$file" 2>/dev/null; then
    echo "Not formatted: $file (run: clang-format -i $file)"
    bad=1
  fi
done
[[ $bad -eq 0 ]] && echo "Formatting: ${#files[@]} changed C++ files checked, all formatted."
exit $bad
