#!/usr/bin/env bash
# The sysop guide's binkd `exec` line: BETA's binkd runs `vormsysop league`
# after a session that brought packets, so ALFA's game is stored on BETA and
# BETA's answer is listed for ALFA without any other run on BETA; ALFA's
# next call brings the answer home.
#
# usage: league_binkd_exec_test.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/league_binkd.sh" "$1"

add_board alfa ALFA 99:1/1
add_board beta BETA 99:1/2
mesh alfa beta
# As the guide gives it (binkd runs the command without a shell).
echo "exec \"$tool -d $work/beta/door league\" *.vlp" >>"$work/beta/binkd.cfg"
start_mailers alfa beta

make_game "$work/alfa/door"
league alfa
poll alfa beta
# binkd starts the command after the session; it is done once BETA's copy
# and its answer for ALFA are there (10 s at most).
for _ in $(seq 100); do
  [ -f "$work/beta/door/LEAGUE/COPIES/ALFA/GAME001.DAT" ] && [ -f "$work/beta/outb/00010001.flo" ] && break
  sleep 0.1
done
check_copy alfa beta
grep -q "from ALFA, packet 1: 2 applied" "$work/beta/door/VORMELIN.LOG" || fail "BETA's log: $(cat "$work/beta/door/VORMELIN.LOG")"
[ -f "$work/beta/outb/00010001.flo" ] || fail "BETA listed no answer for ALFA"
poll alfa beta
league alfa
grep -q "from BETA, packet 1: 0 applied, ack 2" "$work/out" || fail "ALFA: $(cat "$work/out")"
echo "league over binkd: the exec line stores what a session brought and lists the answer"
