#!/usr/bin/env bash
# The layer check: every quoted #include under src/ must name a file of the
# including file's own layer or of a layer below it. Prints each include
# against the layers as "file:line: ..." and exits 1 when there is one.
#
# Layers, from the bottom (a folder not listed here is an error too, so a new
# folder gets its place before it gets code). Each layer has top-level
# folders of its own, so the tree read from kit/ upward is this table:
#   0 kit/                           the platform (kit/sdl/ only for main.cpp)
#   1 core/                          utilities, the clock type
#   2 media/ calendar/               assets, texts, fonts, sound; dates
#   3 steps/ facts/ records/         the step language; the fact store (and
#     persistence/                   the game's own, GameState); what
#                                    a day keeps and its snapshot holds
#                                    (its kept part, citations, confiscated
#                                    papers, the attack result); saves (a
#                                    save point is a fact store)
#   4 data/ entrants/ papers/        the readers of the data files and what
#                                    they read into; the game's model made
#                                    from it; document kinds, pages, marks,
#                                    approvals (the rules engine names
#                                    them). One way: entrants/ reads data/
#                                    and papers/, data/ reads papers/
#   5 rules/                         the visit engine
#   6 ui/                            the UI toolkit
#   7 night/ endless/ border/ booth/ the phases and scenes of a day
#   8 shell/ devtools/               the game object, screens, tools (the
#                                    tools drive the shell, which asks them
#                                    for things through shell/DevHooks)
#   9 main.cpp                       the entry
#
# Folders of one layer may include each other's files one way only: when
# two top-level folders of a layer include each other, a reader cannot tell
# which stands above, so the check names the pair (move what both need
# down a layer or across, or let the higher one install a hook in the
# lower one).
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}

find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort | xargs awk -v src="$src/" '
function layer(path) {
  if (path ~ /^main\.cpp$/) return 9
  if (path ~ /^(shell|devtools)\//) return 8
  if (path ~ /^(night|endless|border|booth)\//) return 7
  if (path ~ /^ui\//) return 6
  if (path ~ /^rules\//) return 5
  if (path ~ /^(data|entrants|papers)\//) return 4
  if (path ~ /^(steps|facts|records|persistence)\//) return 3
  if (path ~ /^(media|calendar)\//) return 2
  if (path ~ /^core\//) return 1
  if (path ~ /^kit\//) return 0
  return -1
}
function folder(path) { sub(/\/[^\/]*$/, "", path); return path }
function top(path) { sub(/\/.*$/, "", path); return path }
FNR == 1 {
  rel = FILENAME; sub("^" src, "", rel)
  own = layer(rel)
  if (own < 0) { printf "%s:1: %s is in no layer (add its folder to tools/check-layers.sh)\n", FILENAME, rel; bad++ }
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
  inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
  # A name without a folder is the including file'"'"'s own folder (or a
  # generated header of the build): the same layer.
  if (inc !~ /\//) next
  target = layer(inc)
  if (target < 0) { printf "%s:%d: #include \"%s\" names no folder of src/\n", FILENAME, FNR, inc; bad++; next }
  if (inc ~ /^kit\/sdl\// && rel != "main.cpp" && rel !~ /^kit\/sdl\//) {
    printf "%s:%d: #include \"%s\": only main.cpp and kit/sdl/ include the SDL backend\n", FILENAME, FNR, inc; bad++; next
  }
  if (target > own) {
    printf "%s:%d: #include \"%s\" reaches up from %s/ to %s/\n", FILENAME, FNR, inc, folder(rel), folder(inc); bad++
  } else if (target == own && top(rel) != top(inc)) {
    across = top(rel) "/" top(inc)
    if (!(across in count)) firstAt[across] = FILENAME ":" FNR ": #include \"" inc "\""
    count[across]++
  }
}
END {
  for (across in count) {
    split(across, ends, "/")
    back = ends[2] "/" ends[1]
    if (!(back in count) || ends[1] > ends[2]) continue
    printf "%s: %s/ and %s/ of one layer include each other (%d includes one way, %d back; first back: %s)\n", \
      firstAt[across], ends[1], ends[2], count[across], count[back], firstAt[back]
    bad++
  }
  if (bad) { printf "layer check: %d include(s) against the layers\n", bad; exit 1 }
  print "layer check: every include keeps to its layer"
}' || exit 1
