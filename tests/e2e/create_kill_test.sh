#!/usr/bin/env bash
# A visit killed at any write of a game's creation leaves no game without
# its own history. The door directory holds the history of an earlier game 1
# (a game deleted while its history could not be); one creation visit is
# traced for its renames and links (the moments a written file takes its
# name), then, for each of them, a fresh copy of the directory sees the
# visit killed with SIGKILL on entering that call (strace's injection).
# After each kill:
#   - a GAME001.DAT there has a GAME001.HIS, and it is the new game's;
#   - vormsysop check --fix leaves no problem (what the kill left is a
#     history of no game at most, safe to delete);
#   - the next visit creates a game that has its own history, once.
#
# usage: create_kill_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/vormelin-create-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/needs_tools.sh"
needs_tools strace
sysop_tool=$build/tools/sysop/vormsysop
[ -x "$sysop_tool" ] || { echo "SKIP: vormsysop is not built" >&2; exit 77; }
export ASAN_OPTIONS=detect_leaks=0  # LeakSanitizer cannot run under ptrace

template=$work/template
mkdir "$template"
cp "$(dirname "$0")"/../../data/* "$template/"
"$(dirname "$0")"/../../scripts/door-sys.sh T > "$template/DOOR.SYS"
printf 'Old Caller Created Game 1 On 1/2/2026\r\nDictionary to Use : \r\nAmerican English\r\nOld Caller Played ZAX On 1/3/2026 \r\nFor 19 Points.  Total Score = 19\r\n' \
  > "$template/GAME001.HIS"
traced=link,linkat,rename,renameat,renameat2

# Title yes, splash, create a 2-to-2 game on dictionary 1 that starts now,
# quit; under strace, killed where `inject` says.
visit() {
  local dir=$1
  shift
  (cd "$dir" && printf 'y cy221y q\r' | timeout 20 strace -f -qq -o "$dir/trace" -e trace="$traced" "$@" \
    "$build/vormelin" -D DOOR.SYS > "$dir/out" 2>&1) 2>/dev/null  # not bash's word on a killed visit
}

# The new game's history begins with its creator's line.
own_history() {
  local dir=$1
  [ -f "$dir/GAME001.HIS" ] || return 1
  [ "$(head -n 1 "$dir/GAME001.HIS" | tr -d '\r' | sed 's/ On .*//')" = "T Created Game 1" ] || return 1
  [ "$(grep -c 'Created Game' "$dir/GAME001.HIS")" = 1 ]
}

cp -r "$template" "$work/whole"
visit "$work/whole" || fail "the creation visit ended with status $?: $(cat -v "$work/whole/out" | tail -c 300)"
own_history "$work/whole" || fail "a whole creation left game 1 without its own history"
# The calls of the visit, each as the injection names it: the call and its
# count among calls of that name.
mapfile -t calls < <(sed -nE 's/^[0-9]+ +([a-z0-9]+)\(.*/\1/p' "$work/whole/trace" |
  awk '{ print $1 ":when=" ++seen[$1] }')
[ "${#calls[@]}" -ge 2 ] || fail "the creation visit wrote no game through a rename or link: $(cat "$work/whole/trace")"

for call in "${calls[@]}"; do
  dir=$work/kill-${call%%:*}-${call##*=}
  cp -r "$template" "$dir"
  set +e; visit "$dir" -e inject="$call:signal=SIGKILL"; rc=$?; set -e
  [ "$rc" != 0 ] || fail "the visit was not killed at $call"
  if [ -e "$dir/GAME001.DAT" ] && ! own_history "$dir"; then
    fail "killed at $call: game 1 stands without its own history: $(head -c 200 "$dir/GAME001.HIS" 2>&1)"
  fi
  (cd "$dir" && "$sysop_tool" check --fix > "$dir/fix.out" 2>&1) || true
  (cd "$dir" && "$sysop_tool" check > "$dir/check.out" 2>&1) ||
    fail "killed at $call: vormsysop check after check --fix: $(cat "$dir/check.out")"
  rm -f "$dir/trace"
  visit "$dir" || fail "killed at $call: the next visit ended with status $?"
  own_history "$dir" || fail "killed at $call: the next game 1 has no history of its own: $(head -c 200 "$dir/GAME001.HIS")"
done
echo "creation killed at ${#calls[@]} calls (${calls[*]}): never a game without its own history"
