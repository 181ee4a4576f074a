#!/usr/bin/env bash
# Peers whose addresses put their file lists elsewhere in binkd's outbound:
# DLTA in another zone (the zone's own folder beside the outbound, outb.062)
# and PNT a point (the node's .pnt folder). ALFA's game reaches both through
# the real binkd, and their acks come back.
#
# usage: league_binkd_addresses_test.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/league_binkd.sh" "$1"

add_board alfa ALFA 99:1/1
add_board dlta DLTA 98:2/4
add_board pnt PNT 99:3/7.2
connect alfa dlta pnt
connect dlta alfa
connect pnt alfa
start_mailers alfa dlta pnt

make_game "$work/alfa/door"
league alfa
[ -f "$work/alfa/outb.062/00020004.flo" ] || fail "no list for DLTA in the zone's folder: $(find "$work/alfa" -name '*.flo')"
[ -f "$work/alfa/outb/00030007.pnt/00000002.flo" ] || fail "no list for PNT in the node's .pnt folder: $(find "$work/alfa" -name '*.flo')"
for b in dlta pnt; do
  poll alfa "$b"
  league "$b"
  grep -q "from ALFA, packet 1: 2 applied" "$work/out" || fail "$b: $(cat "$work/out")"
  check_copy alfa "$b"
  poll "$b" alfa
done
league alfa
grep -q "^2 packets taken, 0 refused, 0 written$" "$work/out" || fail "ALFA: $(cat "$work/out")"
"$tool" -d "$work/alfa/door" league status >"$work/out" 2>&1 || fail "status: $(cat "$work/out")"
for peer in "DLTA 98:2/4" "PNT 99:3/7.2"; do
  grep -q "^  $peer: last packet 1 taken .*; 0 messages not yet acknowledged, 0 packets waiting" "$work/out" ||
    fail "ALFA's status for $peer: $(cat "$work/out")"
done
echo "league over binkd: peers in another zone and at a point reached, their acks back"
