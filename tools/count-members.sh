#!/usr/bin/env bash
# Counts the public data members and the public methods of a class as its
# header declares them (a rough reader: a public declaration without a
# parenthesis, or holding a std::function, is a data member; constants,
# type aliases and nested types are not counted).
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
  if (depth == 1 && line ~ /^ *public:/) access = "public"
  if (depth == 1 && line ~ /^ *(private|protected):/) access = "other"
  if (depth == 1 && access == "public" && stmt == "" && line ~ /^ +[^ }]/) startLine = 1; else startLine = 0
  if (depth == 1 && access == "public") stmt = stmt " " line
  opens = gsub(/\{/, "{", line); closes = gsub(/\}/, "}", line)
  depth += opens - closes
  if (depth == 1 && access == "public" && stmt ~ /[;}][ ]*$/) {
    s = stmt; stmt = ""
    if (s ~ /^ *(public|private|protected):/ ) { next }
    if (s ~ /^ *(using|friend|typedef|static constexpr) /) next
    if (s ~ /^ *(struct|class|enum) /) next
    if (s ~ /\(/ && s !~ /std::function<|=[^=]*\(/) { methods++; next }
    if (s ~ /\(/ && s ~ /std::function</) { fields++; next }
    if (s ~ /=[^=]*\(/ && s !~ /\) *(const *)?(override *)?(= *(default|delete|0))?;/) { fields++; next }
    if (s ~ /\(/) { methods++; next }
    fields++
  }
  if (depth == 1 && access != "public") stmt = ""
  if (inside && depth == 0 && line ~ /\}/) { inside = 0 }
}
END { printf "%s: %d public data members, %d public methods\n", C, fields, methods }
' "$2"
