#!/usr/bin/env bash
# League play carried by the mailer sysops run: three door directories
# (ALFA, BETA, GAMA), each with its own binkd listening on 127.0.0.1 on a
# port of its own, with a session password per pair of boards. Between the
# steps the test runs `vormsysop league`, then `binkd -p -P <peer>` for each
# peer, then `vormsysop league` again, as a BBS's event would.
#
# What it shows: a league game of ALFA reaches BETA and GAMA whole (record
# and history, each board with only its own players' racks) and the acks
# come back; a packet changed on the way is refused with the reason logged,
# nothing stored, and sent again; a packet from a node binkd does not know
# lands in the non-secure inbound and is never read; a board's `league
# status` lists its peers, what it last heard, its own league games and the
# copies it holds.
#
# usage: league_binkd_test.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/league_binkd.sh" "$1"

add_board alfa ALFA 99:1/1
add_board beta BETA 99:1/2
add_board gama GAMA 99:1/3
add_board zed ZED 99:1/9
# ALFA, BETA and GAMA are peers of each other; ZED knows BETA, but no one
# knows ZED, and its binkd has no session password for BETA.
mesh alfa beta gama
peers zed beta
NO_PASSWORD=1 nodes zed beta
start_mailers alfa beta gama zed
round() { league_round alfa beta gama; }

make_game "$work/alfa/door"

round
for b in beta gama; do check_copy alfa "$b"; done
# Two more rounds bring the acks back: ALFA then holds nothing
# unacknowledged, and nobody has more to say.
round
round
"$tool" -d "$work/alfa/door" league status >"$work/out" 2>&1 || fail "status: $(cat "$work/out")"
grep -q "^  BETA 99:1/2: last packet [0-9]* taken .*; 0 messages not yet acknowledged, 0 packets waiting" "$work/out" ||
  fail "ALFA's status: $(cat "$work/out")"
grep -q "^  game 1: in progress, ALICE 0 BOB@BETA 0 CAROL@GAMA 0$" "$work/out" || fail "ALFA's own games: $(cat "$work/out")"
"$tool" -d "$work/beta/door" league status >"$work/out" 2>&1 || fail "status: $(cat "$work/out")"
grep -q "^  ALFA game 1: in progress, ALICE 0 BOB@BETA 0 CAROL@GAMA 0" "$work/out" || fail "BETA's status: $(cat "$work/out")"
league alfa
grep -q "^0 packets taken, 0 refused, 0 written$" "$work/out" || fail "ALFA still has things to send: $(cat "$work/out")"

# A packet changed on the way: refused with the reason, nothing stored, sent again.
python3 - "$work/alfa/door/GAME001.DAT" <<'PY'
import sys
p = sys.argv[1]; b = bytearray(open(p, "rb").read()); b[112] = ord("Q"); open(p, "wb").write(bytes(b))
PY
league alfa
spooled=$(ls "$work/alfa/door/LEAGUE/SPOOL/"ALFA-BETA-*.VLP)
python3 - "$spooled" <<'PY'
import sys
p = sys.argv[1]; b = bytearray(open(p, "rb").read()); b[len(b) // 2] ^= 0x20; open(p, "wb").write(bytes(b))
PY
poll alfa beta
league beta
grep -q "refused: its signature is not ALFA's" "$work/out" || fail "BETA took a changed packet: $(cat "$work/out")"
grep -q "refused: its signature is not ALFA's" "$work/beta/door/VORMELIN.LOG" || fail "the refusal is not in BETA's log"
python3 -c 'import sys; sys.exit(open(sys.argv[1], "rb").read()[112] == ord("Q"))' \
  "$work/beta/door/LEAGUE/COPIES/ALFA/GAME001.DAT" || fail "the changed packet's game was stored"
# Sent again an hour after the packet: the spool is empty and the message
# is not acknowledged.
export VORMELIN_CLOCK='2026-03-02 13:00:00'
league alfa
poll alfa beta
league beta
python3 -c 'import sys; sys.exit(open(sys.argv[1], "rb").read()[112] != ord("Q"))' \
  "$work/beta/door/LEAGUE/COPIES/ALFA/GAME001.DAT" || fail "the packet sent again did not arrive: $(cat "$work/out")"

# ZED, which no board lists, calls BETA: binkd files its packet as
# non-secure, and BETA's league run never reads it.
make_game "$work/zed/door"
league zed
poll zed beta
ls "$work/beta/in-unsecure/"ZED-BETA-*.VLP >/dev/null 2>&1 || fail "ZED's packet did not reach BETA's non-secure inbound"
league beta
grep -q "ZED" "$work/out" && fail "BETA read the non-secure inbound: $(cat "$work/out")"
ls "$work/beta/in-unsecure/"ZED-BETA-*.VLP >/dev/null 2>&1 || fail "ZED's packet was taken from the non-secure inbound"
# Put into the secure inbound by hand, it is refused as from an unknown sender.
mv "$work/beta/in-unsecure/"ZED-BETA-*.VLP "$work/beta/in/"
league beta
grep -q "refused: unknown sender ZED (not in \[peers\])" "$work/out" || fail "ZED's packet: $(cat "$work/out")"
echo "league over binkd: a game copied to two boards whole, acks back, a changed packet refused and sent again, the non-secure inbound left alone"
