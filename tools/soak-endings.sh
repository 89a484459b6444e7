#!/usr/bin/env bash
# Plays the story to each of its endings with the soak tester, judged by
# the referee (tests/soak_check, see tests/devtools/SoakCheckMain.cpp):
# one soak id of assets/data/Soak.txt and one seed for each ending, and the
# two runs the title's rhythms start (help-corvane, ignore-corvane), two
# runs at a time (SOAK_JOBS). "taps-full" plays every day with the pointer
# (press, drag and release on the day screen). Each run must reach its ending with every day
# as the referee says (decisions and passports kept; a citation the script
# means, CITED_<day>, is expected); "stash" runs restore every snapshot
# once on the way.
# Run from the checkout after the release build; prints each run's last
# lines and exits non-zero when any run failed.
set -euo pipefail
cd "$(dirname "$0")/../build"

# soak id, seed, extra words, the ending it must reach. Whether "flee"
# flees or escapes depends on how many Yelvarians its short days bring (the
# run's day lines count the passports for the boat): with seed 9 two
# passports for a family of five, the widest margin of the seeds 1-10 (1
# and 6 bring three, 2, 4 and 10 four; 3, 5, 7 and 8 bring enough:
# "escape"). The seeds move when the entrants' words change, as they
# take their time at the window.
# Longest first (processor seconds of each run on a loaded machine in
# brackets), so that the last two runs to start are short ones and neither
# job waits long for the other at the end.
runs=(
  "kill-target 1 stash killed-target"     # 30
  "full 1 stash served"                   # 26
  "escape 1 stash escape"                 # 24
  "tranq-guard 1 stash tranqed-guard"     # 21
  "help-corvane 1 - served"               # 17
  "kill-innocent 1 - killed-innocent"     # 14
  "ignore-corvane 1 - served"             # 13
  "tranq-target 1 - tranqed-target"       # 13
  "taps-full 1 - served"                  # 13
  "kill-guard 1 - killed-guard"           # 12
  "flee 9 - flee"                         # 11
  "tranq-innocent 1 - tranqed-innocent"   # 9
  "cold 2 stash family-dead"              # 8
  "default 1 stash in-debt"               # 1
)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
play() {
  local id=$1 seed=$2 extra=$3 ending=$4 words=()
  [ "$extra" = "-" ] || words+=("$extra")
  if tests/soak_check "$id" "$seed" "${words[@]}" expect "$ending" >"$out/$id.txt" 2>&1; then
    echo "ok    $id (seed $seed): $ending"
  else
    echo "FAIL  $id (seed $seed), expected $ending:"
    grep -E "DISAGREES|ERROR|EXPECTED|after [0-9]+ frames" "$out/$id.txt" | sed 's/^/      /' || true
    return 1
  fi
}
export -f play
export out
printf '%s\n' "${runs[@]}" | xargs -P "${SOAK_JOBS:-2}" -L 1 bash -c 'play "$@"' _
