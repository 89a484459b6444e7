#!/usr/bin/env bash
# Runs every unit test of a build (BUILD/tests/unit_tests, from BUILD, where
# the tests run) in a few processes side by side, JOBS at a time (the
# processors by default), instead of a process for each test: starting the
# program and the game's first use of its tables cost more than most tests.
#
#   tests/run-unit-tests.sh BUILD [JOBS]
#
# The slowest tests (tests/slow-tests.txt) start first, each in a process of
# its own; the rest follow in parts of about a hundred tests, so that the
# processors end close together. Every test listed runs once. A failing
# test fails the run and its output is printed; a process that dies in a
# test (a crash, a sanitizer's report, UNIT_TIMEOUT seconds without an end,
# 1200 by default) fails that test, prints what it wrote, and the rest of
# its part runs in a new process; a process that fails after its tests (a
# leak found at exit) prints what it wrote after them. The logs stay in
# BUILD/tests/unit-logs/.
set -euo pipefail
slow_list="$(cd "$(dirname "$0")" && pwd)/slow-tests.txt"
build=${1:?usage: tests/run-unit-tests.sh BUILD [JOBS]}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
limit=${UNIT_TIMEOUT:-1200}
cd "$build"
exe=tests/unit_tests
logs=tests/unit-logs
rm -rf "$logs"
mkdir -p "$logs"

# Every test but the disabled ones, as Suite.Name (with the instance's
# prefix and index of a parameterised test).
"$exe" --gtest_list_tests >"$logs/list.txt"
awk '/^[^ ]/ { suite = $1; next } { print suite $1 }' "$logs/list.txt" |
  grep -Ev '(^|[./])DISABLED_' >"$logs/all.txt" || true
total=$(wc -l <"$logs/all.txt")
if [ "$total" -eq 0 ]; then
  echo "$exe lists no test"
  exit 1
fi

# The units of work, in the order they start: each slow test alone, then
# the rest dealt round in parts.
units=()
unit_label=()
new_unit() { # label, file of names
  units+=("$2")
  unit_label+=("$1")
}
n=0
grep -Ev '^[[:space:]]*(#|$)' "$slow_list" | awk '{ print $1 }' >"$logs/slow-wanted.txt"
: >"$logs/slow.txt"
while read -r name; do
  if grep -qxF -- "$name" "$logs/all.txt"; then
    n=$((n + 1))
    echo "$name" >"$logs/unit-$n.names"
    echo "$name" >>"$logs/slow.txt"
    new_unit "$name" "$logs/unit-$n.names"
  fi
done <"$logs/slow-wanted.txt"
grep -vxF -f "$logs/slow.txt" "$logs/all.txt" >"$logs/rest.txt" || true
rest=$(wc -l <"$logs/rest.txt")
parts=$(((rest + 99) / 100))
[ "$parts" -ge "$jobs" ] || parts=$jobs
[ "$parts" -le "$rest" ] || parts=$rest
for ((part = 0; part < parts; part++)); do
  n=$((n + 1))
  awk -v p="$parts" -v k="$part" '(NR - 1) % p == k' "$logs/rest.txt" >"$logs/unit-$n.names"
  new_unit "part $((part + 1)) of $parts" "$logs/unit-$n.names"
done

# Runs unit $1 (its names in file $2) into unit-$1.log and unit-$1.status.
run_unit() {
  local status=0
  timeout -k 10 "$limit" "$exe" --gtest_filter="$(paste -sd: "$2")" >"$logs/unit-$1.log" 2>&1 || status=$?
  echo "$status" >"$logs/unit-$1.status"
}

# What a unit's log says of each of its tests: "ok NAME", "failed NAME",
# "skipped NAME" or, for the test under way when the process ended,
# "unfinished NAME".
results_of() {
  awk '
    /^\[ RUN      \] / { current = $4; next }
    /^\[       OK \] / { print "ok " $4; current = ""; next }
    /^\[  SKIPPED \] / { print "skipped " $4; current = ""; next }
    /^\[  FAILED  \] [^ ,]+[, ].*\([0-9]+ ms\)$/ { name = $4; sub(/,$/, "", name); print "failed " name; current = ""; next }
    END { if (current != "") print "unfinished " current }
  ' "$1" | sort -u
}

# What test $2 wrote in log $1, from its start to its end (or the log's).
output_of() {
  awk -v name="$2" '
    /^\[ RUN      \] / { on = ($4 == name) }
    on { print }
    on && /^\[  FAILED  \] / { on = 0 }
  ' "$1"
}

failed=()
done_count=0
next=0
running=0
declare -A unit_of_pid
start_time=$(date +%s)
unit_start=()

start_next() {
  local u=$next
  next=$((next + 1))
  unit_start[u]=$(date +%s)
  run_unit "$u" "${units[$u]}" &
  unit_of_pid[$!]=$u
  running=$((running + 1))
}

finish() { # unit index
  local u=$1 status log names kind name took left=()
  status=$(cat "$logs/unit-$u.status")
  log="$logs/unit-$u.log"
  names=${units[$u]}
  took=$(($(date +%s) - unit_start[u]))
  results_of "$log" >"$log.results"
  local ok=0 bad=0 unfinished=0
  while read -r kind name; do
    grep -qxF -- "$name" "$names" || continue
    case $kind in
      ok | skipped) ok=$((ok + 1)) ;;
      failed)
        bad=$((bad + 1))
        failed+=("$name")
        echo "FAILED $name:"
        output_of "$log" "$name"
        ;;
      unfinished)
        bad=$((bad + 1))
        unfinished=1
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
          failed+=("$name (no end after $limit s)")
          echo "FAILED $name: no end after $limit s; it wrote:"
        else
          failed+=("$name (the process ended with status $status)")
          echo "FAILED $name: the process ended with status $status in it; it wrote:"
        fi
        output_of "$log" "$name"
        ;;
    esac
  done <"$log.results"
  done_count=$((done_count + ok + bad))
  awk '{ print $2 }' "$log.results" | grep -vxF -f - "$names" >"$names.left" || true
  if [ -s "$names.left" ]; then
    if [ "$unfinished" -eq 1 ]; then
      # The process died in a test: the rest of its part runs anew.
      units+=("$names.left")
      unit_label+=("the rest of ${unit_label[$u]}")
    else
      failed+=("${unit_label[$u]}: $(wc -l <"$names.left") tests did not run")
      echo "FAILED ${unit_label[$u]}: these tests did not run (status $status):"
      head -n 20 "$names.left"
      tail -n 20 "$log"
    fi
  fi
  # A process whose tests failed exits with 1; any other failure after its
  # last test (a leak found at exit) is a fault of its own.
  if [ "$status" -ne 0 ] && [ "$unfinished" -eq 0 ] && { [ "$bad" -eq 0 ] || [ "$status" -ne 1 ]; }; then
    failed+=("${unit_label[$u]}: the process failed after its tests (status $status)")
    echo "FAILED ${unit_label[$u]}: the process failed after its tests (status $status); it wrote after them:"
    awk '/^\[==========\] .* ran\./ { on = 1 } on { print }' "$log"
  fi
  echo "-- ${unit_label[$u]}: $ok passed$([ "$bad" -eq 0 ] || echo ", $bad failed") (${took} s)"
}

while [ "$next" -lt "${#units[@]}" ] || [ "$running" -gt 0 ]; do
  while [ "$running" -lt "$jobs" ] && [ "$next" -lt "${#units[@]}" ]; do start_next; done
  pid=""
  wait -n -p pid || true
  running=$((running - 1))
  finish "${unit_of_pid[$pid]}"
done

echo "-- $done_count of $total tests in ${#units[@]} processes, $(($(date +%s) - start_time)) s"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED:"
  printf '  %s\n' "${failed[@]}"
  exit 1
fi
if [ "$done_count" -ne "$total" ]; then
  echo "FAILED: $done_count tests ran of the $total listed"
  exit 1
fi
echo "-- every test passed"
