#!/usr/bin/env bash
# The format check: every C++ file under src/, tests/, tools/, bench/ and
# fuzz/ as the repository's .clang-format writes it. Names each file that
# drifts and exits 1 when there is one; `clang-format -i <file>` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "format check: clang-format is not installed" >&2; exit 1; }
list=$(mktemp)
trap 'rm -f "$list"' EXIT
git ls-files -z -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'tools/*.h' 'tools/*.cpp' \
  'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp' >"$list"
count=$(tr -cd '\0' <"$list" | wc -c)
# One clang-format for many files; each drift is reported as file:line:col.
drifting=$(xargs -0 clang-format --dry-run -Werror <"$list" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' |
  sort -u || true)
if [ -n "$drifting" ]; then
  while IFS= read -r f; do echo "$f: not as .clang-format writes it (clang-format -i $f)"; done <<<"$drifting"
  echo "format check: $(wc -l <<<"$drifting") file(s) drift from .clang-format"
  exit 1
fi
echo "format check: $count files as .clang-format writes them"
