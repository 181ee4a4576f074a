#!/usr/bin/env bash
# A game is created whole or not at all: the door never opens a game file
# for writing under its own name (a kill right after such an open would
# leave an empty game file for every node to read). Shown by the system
# calls of one creation visit over pipes.
#
# usage: create_trace_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/vormelin-create.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/needs_tools.sh"
needs_tools strace
cp "$(dirname "$0")"/../../data/* "$work/"
"$(dirname "$0")"/../../scripts/door-sys.sh T > "$work/DOOR.SYS"
# Title yes, splash, create a 2-to-2 game on dictionary 1 that starts now, quit.
(cd "$work" && printf 'y cy221y q\r' | ASAN_OPTIONS=detect_leaks=0 timeout 20 \
  strace -f -qq -o "$work/trace" -e trace=open,openat,creat,link,linkat,rename,renameat,renameat2 \
  "$build/vormelin" -D DOOR.SYS > "$work/out" 2>&1) || fail "the visit ended with status $?"
[ "$(stat -c %s "$work/GAME001.DAT")" = 568 ] || fail "game 1 was not created whole"
if grep -iE '(open|openat|creat)\(.*"([^"]*/)?GAME001\.DAT".*O_(WRONLY|RDWR)' "$work/trace"; then
  fail "the game file was opened for writing under its own name"
fi
echo "game 1 created through a hidden copy"
