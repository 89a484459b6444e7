#!/usr/bin/env bash
# Counts the public data members and the public methods of a class as its
# header declares them (a rough reader: a public declaration without a
# parenthesis, or holding a std::function, is a data member; constants,
# type aliases and nested types are not counted). A nested type or a method
# with a body spanning lines is read whole, so the declaration after it is
# read as its own.
#   tools/count-members.sh DeskItem src/booth/desk/DeskItem.h
#   tools/count-members.sh Border src/border/Border.h
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 ClassName header.h" >&2
  exit 2
fi
awk -v C="$1" '
function strip(s) { sub(/\/\/.*/, "", s); return s }
{
  line = strip($0)
  if (!inside && line ~ ("^(class|struct) " C "( |$|:|\\{)") && line !~ /;[ ]*$/) {
    inside = 1; depth = 0; access = ($1 == "struct") ? "public" : "private"
  }
  if (!inside) next
  if (depth == 1 && line ~ /^ *public: *$/) { access = "public"; next }
  if (depth == 1 && line ~ /^ *(private|protected): *$/) { access = "other"; stmt = ""; next }
  if (depth >= 1 && access == "public") stmt = stmt " " line
  opens = gsub(/\{/, "{", line); closes = gsub(/\}/, "}", line)
  depth += opens - closes
  if (depth == 1 && access == "public" && stmt ~ /[;}][ ]*$/) {
    s = stmt; stmt = ""
    if (s ~ /^ *(using|friend|typedef) /) next
    if (s ~ /^ *static +(inline +)?constexpr /) next
    if (s ~ /^ *static +(inline +)?const / && (s !~ /\*/ || s ~ /\* *const /)) next
    if (s ~ /^ *(struct|class|enum) /) next
    # What comes before the first parenthesis tells: none, an initialiser
    # ("= Point(1, 2)", "= [] {...}") or a callback type ("std::function<void(")
    # make a data member; anything else is a method.
    paren = index(s, "(")
    if (paren == 0) { fields++; next }
    head = substr(s, 1, paren - 1)
    if (head ~ /operator/) { methods++; next }
    if (head ~ /=/ || head ~ /std::function<[^>]*$/) { fields++; next }
    methods++
  }
  if (depth == 1 && access != "public") stmt = ""
  if (inside && depth == 0 && line ~ /\}/) { inside = 0 }
}
END { printf "%s: %d public data members, %d public methods\n", C, fields, methods }
' "$2"
