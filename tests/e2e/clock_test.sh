#!/usr/bin/env bash
# The door's clock as VORMELIN_CLOCK sets it, on the built door (static as it
# ships, where nothing can be preloaded into it): a caller creates a game
# over pipes, and the history file's first line and the game's day of last
# activity show which day the door took.
#
# - a moment is read in the door's time zone: the same moment written under
#   TZ=UTC and under a zone 14 hours ahead gives the same local day;
# - +Nd, -Nd, +Nh shift the real clock;
# - a value the door cannot read leaves the real clock running, the visit
#   goes on as usual, and the sysop's console names the value.
#
# usage: clock_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/vormelin-clock.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
root=$(dirname "$0")/../..
run=0

# One visit in a fresh door directory with this VORMELIN_CLOCK and TZ:
# title yes, splash, create a 2-to-2 game on dictionary 1 that starts now,
# quit with an empty comment. Leaves the door directory's path in $door.
visit() {
  local setting=$1 tz=$2
  run=$((run + 1))
  door=$work/$run
  mkdir -p "$door" && cp "$root"/data/* "$door/"
  : > "$door/console"
  "$root/scripts/door-sys.sh" T > "$door/DOOR.SYS"
  (cd "$door" && printf 'y cy221y q\r' | TZ=$tz VORMELIN_CLOCK=$setting VORMELIN_CONSOLE=$door/console \
    timeout 20 "$build/vormelin" -D DOOR.SYS > "$door/out" 2>&1) ||
    fail "VORMELIN_CLOCK='$setting': the visit ended with status $?"
  grep -q 'Thank You T' "$door/out" || fail "VORMELIN_CLOCK='$setting': the visit did not reach the end"
}
# The date the history's first line gives the game's creation (m/d/yyyy).
created_on() {
  sed -n '1s/^T Created Game 1 On \([0-9/]*\)\r$/\1/p' "$door/GAME001.HIS"
}
# The game's day of last activity, as stored at offset 279.
activity() {
  od -An -v -t u1 -j 279 -N 2 "$door/GAME001.DAT" | awk '{ print $1 + 256 * $2 }'
}
# The door's day number of a date.
day_number() {
  local year yday
  read -r year yday < <(TZ=UTC0 date -d "$1" '+%Y %j')
  echo $(( ((year - 1900) * 365 + 10#$yday) & 0xFFFF ))
}

# A moment, local to the door. 'XYZ-14' is a POSIX zone 14 hours ahead of
# UTC (no time zone data needed): read as UTC, 00:30 there would still be
# the day before.
for tz in UTC XYZ-14; do
  visit '2026-03-02 00:30:00' "$tz"
  [ "$(created_on)" = 3/2/2026 ] || fail "TZ=$tz: the game was created on '$(created_on)', not 3/2/2026"
  [ "$(activity)" = "$(day_number 2026-03-02)" ] ||
    fail "TZ=$tz: last activity is day $(activity), not that of 2 March 2026"
done

# Shifts of the real clock. The expected day is taken before and after the
# visit, so a run across midnight passes either way.
for shift in '+3 days:+3d' '-40 days:-40d' '+30 hours:+30h'; do
  offset=${shift%%:*} setting=${shift##*:}
  before=$(TZ=UTC0 date -d "$offset" +%-m/%-d/%Y)
  visit "$setting" UTC0
  after=$(TZ=UTC0 date -d "$offset" +%-m/%-d/%Y)
  [ "$(created_on)" = "$before" ] || [ "$(created_on)" = "$after" ] ||
    fail "VORMELIN_CLOCK=$setting: the game was created on '$(created_on)', not $before"
done
readable_runs=$run

# A value the door cannot read: the real clock, and a note for the sysop.
before=$(TZ=UTC0 date +%-m/%-d/%Y)
visit 'next tuesday' UTC0
after=$(TZ=UTC0 date +%-m/%-d/%Y)
[ "$(created_on)" = "$before" ] || [ "$(created_on)" = "$after" ] ||
  fail "an unreadable VORMELIN_CLOCK: the game was created on '$(created_on)', not today ($before)"
grep -qF 'VORMELIN_CLOCK ignored, real time used: "next tuesday"' "$door/console" ||
  fail "the console does not name the unreadable VORMELIN_CLOCK: $(cat -v "$door/console")"
for ((n = 1; n <= readable_runs; n++)); do
  ! grep -q 'VORMELIN_CLOCK' "$work/$n/console" || fail "a readable VORMELIN_CLOCK was noted on the console (run $n)"
done
echo "VORMELIN_CLOCK: moments in two zones, three shifts and an unreadable value"
