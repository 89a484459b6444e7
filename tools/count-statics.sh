#!/usr/bin/env bash
# Counts the static variables that headers declare and that are not const:
# the state any includer can change. Per header, most first, then the total;
# with -l, every declaration with its line.
#   tools/count-statics.sh          counts
#   tools/count-statics.sh -l       the declarations
# A rough reader: a declaration starting with "static", read to its ";" or
# "{", with template arguments dropped, is a function when a "(" is left
# before any "=" (a function pointer member is rare enough to miss);
# "static constexpr" and "static const" are constants.
set -euo pipefail
cd "$(dirname "$0")/.."
list=0
if [ "${1:-}" = "-l" ]; then list=1; fi
find src -name '*.h' | sort | xargs awk -v list="$list" '
function flush(   s, t) {
  s = stmt; stmt = ""; collecting = 0
  if (s ~ /^[ \t]*static[ \t]+(inline[ \t]+)?(constexpr|const)[ \t]/) return
  t = s
  while (t ~ /<[^<>]*>/) gsub(/<[^<>]*>/, "", t)
  sub(/[={].*/, "", t)
  if (t ~ /\(/) return
  count[FILENAME]++; total++
  if (list) { gsub(/[ \t]+/, " ", s); print FILENAME ":" startLine ":" s }
}
{
  line = $0; sub(/\/\/.*/, "", line)
  if (!collecting && line ~ /^[ \t]*static[ \t]/) { collecting = 1; stmt = ""; startLine = FNR }
  if (collecting) {
    stmt = stmt " " line
    if (line ~ /[;{]/) flush()
  }
}
END {
  if (!list) {
    for (f in count) printf "%4d %s\n", count[f], f | "sort -k1,1nr -k2"
    close("sort -k1,1nr -k2")
    printf "%4d total\n", total
  }
}
'
