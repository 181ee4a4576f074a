#!/usr/bin/env bash
# ./play's door directory, laid out by scripts/play-door.sh with the built
# door: the first run enables one robot and leaves a game in progress
# between the caller and the robot, the robot's word on the board, so the
# caller's first main menu lists it among "It Is Your Turn In Games"; a
# second run, and a vormelin.ini of the caller's own, are left alone. A game
# the caller creates gets the robot on the next visit.
#
# usage: play_door_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
[ -x "$build/tools/play/vormfirstgame" ] || { echo "SKIP: vormfirstgame is not built" >&2; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vormelin-play.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
root=$(dirname "$0")/../..
export TZ=UTC VORMELIN_CLOCK='2026-03-14 10:00:00'
door=$work/door

"$root/scripts/play-door.sh" "$build" "$door" SYSOP 2>"$work/err" || fail "play-door.sh: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "play-door.sh said: $(cat "$work/err")"
grep -qx 'enabled = yes' "$door/vormelin.ini" || fail "no robot enabled: $(cat "$door/vormelin.ini")"
grep -qx 'join_after_days = 0' "$door/vormelin.ini" || fail "join_after_days is not 0"
[ -e "$door/english.dic" ] && [ -e "$door/english.dic.common" ] || fail "the sample data was not copied"
ls "$door" | grep -q '^GAME001.DAT$' || fail "no game was made"
ls "$door" | grep -q '^GAME002.DAT$' && fail "more than one game was made"

# The robot's first word: history, log, record.
grep -q '^SYSOP Created Game 1 On 3/14/2026' "$door/GAME001.HIS" || fail "history: $(cat "$door/GAME001.HIS")"
grep -q '^Vormel Robot Played [A-Z]* On 3/14/2026' "$door/GAME001.HIS" ||
  fail "the robot has not played a word: $(cat "$door/GAME001.HIS")"
grep -q $'\trobot\tVormel Robot\tplayed ' "$door/VORMELIN.LOG" || fail "log: $(cat "$door/VORMELIN.LOG")"
"$build/tools/sysop/vormsysop" -d "$door" list >"$work/list" || fail "vormsysop list: $(cat "$work/list")"
grep -q '^1 *playing .*\*SYSOP 0 new' "$work/list" || fail "SYSOP may not move: $(cat "$work/list")"

# SYSOP's first visit over pipes: title, splash, the main menu, quit with an
# empty comment. Game 1 is the caller's turn.
visit() {
  local name=$1 keys=$2
  "$root/scripts/door-sys.sh" "$name" >"$door/DOOR.SYS"
  (cd "$door" && printf '%b' "$keys" | timeout 20 "$build/vormelin" -D DOOR.SYS >"$work/out" 2>&1) ||
    fail "the visit of $name ended with status $?"
  grep -q "Thank You $name" "$work/out" || fail "the visit of $name did not reach the end"
}
visit SYSOP 'y q\r'
# (the list's numbers come after a colour change)
grep -aq $'It Is Your Turn In Games :     \e\\[0;35m1 \r' "$work/out" || fail "game 1 is not SYSOP's turn"

# Another run: nothing new, and a vormelin.ini of one's own stays.
before=$(cat "$door/GAME001.DAT" "$door/GAME001.HIS" | md5sum)
printf '[robot]\nenabled = no\n' >"$door/vormelin.ini"
"$root/scripts/play-door.sh" "$build" "$door" SYSOP
[ "$(cat "$door/GAME001.DAT" "$door/GAME001.HIS" | md5sum)" = "$before" ] || fail "a second run changed game 1"
[ "$(cat "$door/vormelin.ini")" = "$(printf '[robot]\nenabled = no')" ] || fail "a second run replaced vormelin.ini"

# In a fresh directory, a game ALICE creates today gets the robot on her
# next visit: 2 to 2 players, dictionary 1, start now.
rm -rf "$door"
"$root/scripts/play-door.sh" "$build" "$door" ALICE
visit ALICE 'y cy221y q\r'
ls "$door" | grep -q '^GAME002.DAT$' || fail "ALICE's game was not created"
visit ALICE 'y q\r'
grep -q $'\trobot\tVormel Robot\tjoined game 2' "$door/VORMELIN.LOG" ||
  fail "the robot did not join ALICE's new game: $(cat "$door/VORMELIN.LOG")"
echo "play door: all checks passed"
