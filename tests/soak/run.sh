#!/usr/bin/env bash
# The soak: 8 nodes on one door directory for SECONDS seconds (default 60),
# with the robots on and the sysop's tool at work in between, a door day
# passing every SOAK_DAY_MS milliseconds (default 2000), and visits cut off
# at random by kill -9, end of input and SIGHUP. Then the invariants
# (tests/soak/soak_checker.h), `vormsysop check` on what is left, the JSON
# of every `vormsysop list --json`, and the sanitizers' reports.
#
# usage: tests/soak/run.sh [SECONDS] [BUILD_DIR]
#   BUILD_DIR defaults to build-test (the sanitizer build ./test makes).
#   SOAK_SEED fixes the callers' choices (default: the time).
# The door directory and the journals stay in the printed work directory
# when a check fails (or SOAK_KEEP is set); a clean run removes them.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${2:-$root/build-test}")
caller=$build/tests/soak/soak_caller
checker=$build/tests/soak/soak_check
sysop_tool=$build/tools/sysop/vormsysop
for program in "$caller" "$checker" "$sysop_tool"; do
  [ -x "$program" ] || { echo "soak: $program is not built (cmake --build --preset test)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vormelin-soak.XXXXXX")
door=$work/door
journal=$work/journal
outputs=$work/sysop
reports=$work/sanitizer
mkdir -p "$door" "$journal" "$outputs" "$reports"
cp "$root"/data/* "$door/"
cp "$root/data/english.dic" "$work/english.dic"
robots="Rita Robot,Otto Robot"
cat >"$door/vormelin.ini" <<EOF
[door]
idle_minutes = 2

[robot]
enabled = yes
names = $robots
strength = medium
join_after_days = 1
EOF

export TZ=UTC
export SOAK_T0_MS
SOAK_T0_MS=$(date +%s%3N)
export SOAK_DAY_MS=${SOAK_DAY_MS:-2000}
# Every program of the run reports to files: under a pty the door's
# standard error is the caller's line.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$reports/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
until_ms=$((SOAK_T0_MS + seconds * 1000))
seed=${SOAK_SEED:-$SOAK_T0_MS}
now_ms() { date +%s%3N; }

pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
}
trap stop_all EXIT

for node in 1 2 3 4 5 6 7 8; do
  "$caller" "$door" "$node" "$journal/node$node.txt" "$until_ms" "$((seed % 100000 * 10 + node))" \
    >>"$work/callers.out" 2>&1 &
  pids+=($!)
done

# The sysop between the visits: the robots' pass (killed now and then),
# the list as JSON, the check that removes what a crash left, the bulletin,
# and now and then a word list copied over in place.
sysop_log=$journal/sysop.txt
sysop() {
  local runs=0 n=0 moment date status pid
  RANDOM=$((seed % 32768))
  while [ "$(now_ms)" -lt "$until_ms" ]; do
    moment=$("$checker" moment)
    date=${moment:0:10}
    n=$((n + 1))
    case $((RANDOM % 5)) in
      0)
        VORMELIN_CLOCK=$moment "$sysop_tool" -d "$door" robots >"$outputs/robots.out" 2>&1 &
        pid=$!
        if [ $((RANDOM % 3)) = 0 ]; then
          sleep "0.0$((RANDOM % 10))"
          if kill -9 "$pid" 2>/dev/null; then printf 'kill\t%s\tvormsysop robots\t%s\n' "$date" "$pid" >>"$sysop_log"; fi
        fi
        set +e; wait "$pid"; status=$?; set -e
        if [ "$status" -gt 1 ] && [ "$status" != 137 ]; then
          printf 'fault\t%s\tvormsysop\trobots ended with status %s\t%s\n' "$date" "$status" \
            "$(tr '\n\t' '  ' <"$outputs/robots.out" | tail -c 300)" >>"$sysop_log"
        fi
        ;;
      1)
        set +e; VORMELIN_CLOCK=$moment "$sysop_tool" -d "$door" list --json >"$outputs/list-$n.json" 2>&1
        status=$?; set -e
        [ "$status" = 0 ] || printf 'fault\t%s\tvormsysop\tlist --json ended with status %s\n' "$date" "$status" >>"$sysop_log"
        ;;
      2)
        set +e; VORMELIN_CLOCK=$moment "$sysop_tool" -d "$door" check --fix >"$outputs/check.out" 2>&1
        status=$?; set -e
        [ "$status" -le 1 ] || printf 'fault\t%s\tvormsysop\tcheck --fix ended with status %s\n' "$date" "$status" >>"$sysop_log"
        ;;
      3)
        set +e; VORMELIN_CLOCK=$moment "$sysop_tool" -d "$door" bulletin >"$outputs/bulletin.out" 2>&1
        status=$?; set -e
        [ "$status" = 0 ] || printf 'fault\t%s\tvormsysop\tbulletin ended with status %s\n' "$date" "$status" >>"$sysop_log"
        ;;
      4)
        # The sysop copies a word list over in place (as `cp new.dic
        # english.dic` does), now and then, while visits use it.
        if [ $((RANDOM % 3)) = 0 ]; then cat "$work/english.dic" >"$door/english.dic"; fi
        ;;
    esac
    runs=$((runs + 1))
    sleep "0.$((RANDOM % 5))"
  done
  echo "$runs" >"$work/sysop-runs"
}
sysop 2>>"$work/sysop.err" &
pids+=($!)

# Every node ends its last visit within a minute of the end; a process
# still running after that is stopped and the run fails.
deadline=$((until_ms + 90000))
stuck=0
for pid in "${pids[@]}"; do
  while kill -0 "$pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
    stuck=$((stuck + 1))
  fi
  wait "$pid" 2>/dev/null || true
done
trap - EXIT

failed=0
fail() { echo "FAIL: $*"; failed=1; }
[ "$stuck" = 0 ] || fail "$stuck soak processes still ran 90 seconds after the end"

# What the killed visits left (copies of a write under way) is removed by
# check --fix; after it, check finds nothing.
export VORMELIN_CLOCK
VORMELIN_CLOCK=$("$checker" moment)
"$sysop_tool" -d "$door" check --fix >"$outputs/final-fix.out" 2>&1 || true
if ! "$sysop_tool" -d "$door" check >"$outputs/final-check.out" 2>&1; then
  fail "vormsysop check after the run:"
  sed 's/^/  /' "$outputs/final-check.out"
fi
shopt -s nullglob
lists=("$outputs"/list-*.json)
if [ ${#lists[@]} -gt 0 ] && ! "$checker" json "${lists[@]}"; then
  fail "vormsysop list --json gave text that is not JSON"
fi

echo "soak: $seconds s, 8 nodes, a day every $SOAK_DAY_MS ms, seed $seed"
if ! "$checker" check "$door" "$journal" "$robots"; then failed=1; fi
sysop_kills=$(grep -c '^kill' "$sysop_log" 2>/dev/null || true)
echo "  sysop runs: $(cat "$work/sysop-runs" 2>/dev/null || echo 0) (robots passes killed: ${sysop_kills:-0}; list --json: ${#lists[@]})"

# A process killed with kill -9 while its leak check ran at exit leaves a
# report that says only that the check was cut short: such a report of a
# process the soak killed is no fault. Every other report is.
killed=" $(awk -F'\t' '$1 == "visit" && $4 == "kill" { print $5 } $1 == "kill" { print $4 }' "$journal"/* | tr '\n' ' ') "
cut_short=0
for r in "$reports"/*; do
  if [[ "$killed" == *" ${r##*.} "* ]] && ! grep -qE 'ERROR:|runtime error' "$r"; then
    cut_short=$((cut_short + 1))
    continue
  fi
  fail "sanitizer report $r:"
  head -40 "$r"
done
[ "$cut_short" = 0 ] || echo "  leak checks cut short by a kill -9: $cut_short"

if [ "$failed" != 0 ]; then
  echo "soak FAILED; its door directory and journals are in $work"
  exit 1
fi
if [ -n "${SOAK_KEEP:-}" ]; then echo "soak passed; kept in $work"; exit 0; fi
rm -rf "$work"
echo "soak passed"
