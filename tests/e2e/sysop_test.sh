#!/usr/bin/env bash
# vormsysop as a sysop runs it: installed with the door by `cmake --install`,
# on a door directory laid out from the install with sample games, from
# another directory with -d. Every command's --help, the exit statuses of
# bad usage (2), and each command's work: list (short, wide and JSON), show,
# check, bulletin (80 columns, 23 lines), delete; output to a full disk fails.
#
# usage: sysop_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/vormelin-sysop.XXXXXX")")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/needs_tools.sh"
needs_tools python3

[ -x "$build/tools/screenshots/vormsample" ] || { echo "SKIP: vormsample is not built" >&2; exit 77; }
cmake --install "$build" --prefix "$work/prefix" >/dev/null
tool=$work/prefix/bin/vormsysop
[ -x "$tool" ] || fail "cmake --install put no bin/vormsysop"
door=$work/door
mkdir -p "$door" && cp -rn "$work/prefix/share/vormelin/." "$door/"
export TZ=UTC VORMELIN_CLOCK='2026-03-14 10:00:00'
today=$(( (2026 - 1900) * 365 + 10#$(date -d '2026-03-14' +%j) ))
(cd "$door" && "$build/tools/screenshots/vormsample" "$today")
cd "$work"

status() { set +e; "$@" >"$work/out" 2>"$work/err"; echo $?; set -e; }

# Usage: --help on the program and each command, and what is bad usage.
for command in "" list show delete check bulletin; do
  [ "$(status "$tool" $command --help)" = 0 ] || fail "vormsysop $command --help did not exit 0"
  grep -q -i usage "$work/out" || fail "vormsysop $command --help printed no usage"
done
for bad in "" "frobnicate" "show" "show x" "show 1000" "delete" "list --nope" "-d $work/none list"; do
  [ "$(status "$tool" $bad)" = 2 ] || fail "vormsysop $bad did not exit 2: $(cat "$work/err")"
done

# An unknown command names the ones there are.
[ "$(status "$tool" -d "$door" frobnicate)" = 2 ] || fail "frobnicate did not exit 2"
grep -q 'there is no command "frobnicate"; the commands are list, show, delete, check, bulletin, robots' "$work/err" ||
  fail "frobnicate: $(cat "$work/err")"

# list: one line per game within 79 columns, -d before or after the command.
[ "$(status "$tool" -d "$door" list)" = 0 ] || fail "list: $(cat "$work/err")"
cp "$work/out" "$work/list-before"
[ "$(status "$tool" list -d "$door")" = 0 ] || fail "list -d: $(cat "$work/err")"
cmp -s "$work/out" "$work/list-before" || fail "list -d DIR differs from -d DIR list"
[ "$(grep -c '^[123]   [a-z]' "$work/out")" = 3 ] || fail "list: $(cat "$work/out")"
awk '{ if (length($0) > 79) exit 1 }' "$work/out" || fail "list is wider than 79: $(cat "$work/out")"

# list --wide: the whole line per game, and the same as JSON.
[ "$(status "$tool" -d "$door" list --wide)" = 0 ] || fail "list --wide: $(cat "$work/err")"
[ "$(grep -c '^GAME00[123].DAT  ' "$work/out")" = 3 ] || fail "list --wide: $(cat "$work/out")"
grep -q '^GAME001.DAT  in progress  alice 24 (moved 2026-03-13, yesterday, may move)' "$work/out" ||
  fail "list --wide: $(cat "$work/out")"
[ "$(status "$tool" -d "$door" list --json)" = 0 ] || fail "list --json"
python3 - "$work/out" <<'PY' || fail "list --json: $(cat "$work/out")"
import json, sys
doc = json.load(open(sys.argv[1]))
games = {g["number"]: g for g in doc["games"]}
assert doc["today"]["date"] == "2026-03-14", doc["today"]
assert sorted(games) == [1, 2, 3], games
assert games[2]["status"] == "waiting" and games[2]["players"][0]["name"] == "carol"
assert [p["score"] for p in games[1]["players"]] == [24, 7]
PY

# Output that cannot be written (a full disk) fails the run and says so,
# for text and for JSON alike.
if [ -w /dev/full ]; then
  for args in "list" "list --json" "show 1"; do
    set +e; "$tool" -d "$door" $args >/dev/full 2>"$work/err"; rc=$?; set -e
    [ "$rc" = 1 ] || fail "$args to a full disk exited $rc"
    grep -q '^vormsysop: standard output could not be written whole' "$work/err" ||
      fail "$args to a full disk: $(cat "$work/err")"
  done
fi

# show: the board as text, then the history.
[ "$(status "$tool" -d "$door" show 1)" = 0 ] || fail "show 1: $(cat "$work/err")"
grep -q '^ 8  5 . . 2 . P L A N E T 2 . . 5$' "$work/out" || fail "show 1: $(cat "$work/out")"
grep -q '^History (GAME001.HIS):$' "$work/out" || fail "show 1 has no history"
[ "$(status "$tool" -d "$door" show 9)" = 1 ] || fail "show of a missing game did not exit 1"

# check: the sample door is sound.
[ "$(status "$tool" -d "$door" check)" = 0 ] || fail "check: $(cat "$work/out")"
[ "$(cat "$work/out")" = "No problems found." ] || fail "check: $(cat "$work/out")"

# check by a user who cannot write the door directory (as root: run as
# nobody; otherwise: the directory made read-only for the moment).
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$work"
  nobody=$(id -un 65534)
  as_other() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  user=$nobody
else
  chmod a-w "$door"
  as_other() { "$@"; }
  user=$(id -un)
fi
[ "$(status as_other "$tool" -d "$door" check)" = 1 ] || fail "check of a door directory $user cannot write: $(cat "$work/out")"
grep -q "^the door directory $door: user $user, who runs this check, cannot create or replace files in it" "$work/out" ||
  fail "check of a door directory $user cannot write: $(cat "$work/out")"
chmod u+w "$door"

# bulletin: both files, whole, in the door directory and elsewhere.
mkdir "$work/bulletins"
[ "$(status "$tool" -d "$door" bulletin)" = 0 ] || fail "bulletin: $(cat "$work/err")"
[ "$(status "$tool" -d "$door" bulletin --out bulletins)" = 0 ] || fail "bulletin --out: $(cat "$work/err")"
for file in "$door/VORMELIN.ANS" "$door/VORMELIN.ASC" "$work/bulletins/VORMELIN.ANS" "$work/bulletins/VORMELIN.ASC"; do
  [ -s "$file" ] || fail "$file was not written"
  [ "$(tr -cd '\n' < "$file" | wc -c)" -le 23 ] || fail "$file has more than 23 lines"
done
cmp -s "$door/VORMELIN.ASC" "$work/bulletins/VORMELIN.ASC" || fail "the two bulletins differ"
# Plain ASCII, at most 80 columns.
LC_ALL=C grep -q '[^ -~]' <(tr -d '\r' < "$door/VORMELIN.ASC") && fail "VORMELIN.ASC is not plain ASCII"
awk '{ sub(/\r$/, ""); if (length($0) > 80) exit 1 }' "$door/VORMELIN.ASC" || fail "VORMELIN.ASC is wider than 80"
grep -q '^Game   1 \*alice        24  \*bob           7' "$door/VORMELIN.ASC" || fail "bulletin: $(cat "$door/VORMELIN.ASC")"

# delete: the game and its history go; the rest stays.
[ "$(status "$tool" -d "$door" delete 3)" = 0 ] || fail "delete 3: $(cat "$work/err")"
[ "$(cat "$work/out")" = "Deleted game 3: GAME003.DAT and GAME003.HIS" ] || fail "delete 3: $(cat "$work/out")"
[ ! -e "$door/GAME003.DAT" ] && [ ! -e "$door/GAME003.HIS" ] && [ -e "$door/GAME001.DAT" ] || fail "delete 3 removed the wrong files"
[ "$(status "$tool" -d "$door" delete 3)" = 1 ] || fail "a second delete 3 did not exit 1"
echo "vormsysop: installed, every command ran"
