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
# status` lists its peers, what it last heard and the copies it holds.
#
# usage: league_binkd_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
. "$(dirname "$0")/needs_tools.sh"
export PATH="$PATH:/usr/sbin"
needs_tools binkd python3 timeout
tool=$build/tools/sysop/vormsysop
[ -x "$tool" ] || { echo "SKIP: vormsysop is not built" >&2; exit 77; }
work=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/vormelin-league.XXXXXX")")
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for b in alfa beta gama; do
    [ -f "$work/$b/binkd.log" ] && { echo "--- $b binkd.log" >&2; tail -15 "$work/$b/binkd.log" >&2; }
  done
  exit 1
}
export TZ=UTC VORMELIN_CLOCK='2026-03-02 12:00:00'

# Three free ports on the loopback address.
read -r port_alfa port_beta port_gama port_zed < <(python3 -c '
import socket
socks = [socket.socket() for _ in range(4)]
for s in socks: s.bind(("127.0.0.1", 0))
print(*[s.getsockname()[1] for s in socks])
for s in socks: s.close()')

declare -A address=([alfa]=99:1/1 [beta]=99:1/2 [gama]=99:1/3 [zed]=99:1/9)
declare -A tag=([alfa]=ALFA [beta]=BETA [gama]=GAMA [zed]=ZED)
declare -A port=([alfa]=$port_alfa [beta]=$port_beta [gama]=$port_gama [zed]=$port_zed)
# One session password per pair, the same on both sides.
password() { local a=$1 b=$2; [[ $a < $b ]] && echo "pw-$a-$b" || echo "pw-$b-$a"; }

league_ini() {  # board
  local b=$1
  cat <<INI
[league]
name = VORMNET
board = ${tag[$b]}
address = ${address[$b]}
outbound = $work/$b/outb
inbound = $work/$b/in
key = ${tag[$b]}.KEY
INI
}

for b in alfa beta gama zed; do
  mkdir -p "$work/$b/door" "$work/$b/outb" "$work/$b/in" "$work/$b/in-unsecure" "$work/$b/tmp"
  league_ini "$b" >"$work/$b/door/vormelin.ini"
  "$tool" -d "$work/$b/door" league keygen >"$work/$b/peer-line" 2>"$work/$b/err" || fail "keygen $b: $(cat "$work/$b/err")"
  grep -q "^${tag[$b]} = ${address[$b]} [A-Za-z0-9+/]\{43\}=$" "$work/$b/peer-line" || fail "keygen $b printed $(cat "$work/$b/peer-line")"
  [ "$(stat -c %a "$work/$b/door/${tag[$b]}.KEY")" = 600 ] || fail "$b's secret key is not mode 600"
done
# ALFA, BETA and GAMA are peers of each other; ZED knows BETA, but no one knows ZED.
for b in alfa beta gama; do
  { echo "[peers]"; for o in alfa beta gama; do [ "$o" != "$b" ] && cat "$work/$o/peer-line"; done; } >>"$work/$b/door/vormelin.ini"
done
{ echo "[peers]"; cat "$work/beta/peer-line"; } >>"$work/zed/door/vormelin.ini"

binkd_cfg() {  # board
  local b=$1 o
  cat <<CFG
domain vormnet $work/$b/outb 99
address ${address[$b]}@vormnet
sysname "${tag[$b]}"
sysop "Sysop"
location "Test"
nodeinfo 115200,TCP,BINKP
log $work/$b/binkd.log
loglevel 4
conlog 0
inbound $work/$b/in
inbound-nonsecure $work/$b/in-unsecure
temp-inbound $work/$b/tmp
listen 127.0.0.1:${port[$b]}
try 1
CFG
  for o in alfa beta gama; do
    [ "$o" = "$b" ] && continue
    [ "$b" = zed ] && [ "$o" != beta ] && continue
    if [ "$b" = zed ]; then
      echo "node ${address[$o]}@vormnet 127.0.0.1:${port[$o]} -"
    else
      echo "node ${address[$o]}@vormnet 127.0.0.1:${port[$o]} $(password "$b" "$o")"
    fi
  done
}
for b in alfa beta gama zed; do
  binkd_cfg "$b" >"$work/$b/binkd.cfg"
  binkd -s "$work/$b/binkd.cfg" >"$work/$b/binkd.out" 2>&1 &
  pids+=($!)
done
# Each server is up once its port answers (at most 10 s).
for b in alfa beta gama zed; do
  python3 - "${port[$b]}" <<'PY' || fail "binkd of $b does not listen"
import socket, sys, time
end = time.time() + 10
while time.time() < end:
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), 0.5).close()
        sys.exit(0)
    except OSError:
        time.sleep(0.1)
sys.exit(1)
PY
done

league() {  # board: one vormsysop league run, its output kept in $work/out
  "$tool" -d "$work/$1/door" league >"$work/out" 2>"$work/err" || fail "league on $1: $(cat "$work/out" "$work/err")"
  cat "$work/out" >>"$work/$1/league.out"
}
poll() {  # board peer: the mailer of `board` calls `peer` once (30 s at most)
  timeout 30 binkd -p -P "${address[$2]}@vormnet" "$work/$1/binkd.cfg" >>"$work/$1/poll.out" 2>&1 ||
    fail "binkd of $1 calling $2 failed"
}
# The whole round of the BBS's event on every board: league, mail, league.
round() {
  local b o
  for b in alfa beta gama; do league "$b"; done
  for b in alfa beta gama; do for o in alfa beta gama; do [ "$o" != "$b" ] && poll "$b" "$o"; done; done
  for b in alfa beta gama; do league "$b"; done
}

# A league game: ALICE of the home board, BOB of BETA and CAROL of GAMA.
make_game() {  # door directory
python3 - "$1" <<'PY'
import os, struct, sys
door = sys.argv[1]
board = ("500200050002005" "040003000300040" "004000202000400" "200400020004002"
         "000040000040000" "030000000000030" "002000202000200" "500200040002005"
         "002000202000200" "030000000000030" "000040000040000" "200400020004002"
         "004000202000400" "040003000300040" "500200050002005")
bag = [9, 2, 2, 4, 12, 2, 3, 2, 9, 1, 1, 4, 2, 6, 8, 2, 1, 6, 4, 6, 4, 2, 2, 1, 2, 1]
def field(t, w): b = t.encode()[: w - 1]; return b + b"\0" * (w - len(b))
def slot(name, rack, day=46090):
    return (field(name, 31) + field("", 16) + b"\0" * 5 + field(rack, 8) + struct.pack("<hh", 0, 0) + b"\0\0"
            + b"Y" + struct.pack("<H", day) + b"y")
racks = ["ABCDEFG", "HIJKLMN", "OPRSTUV"]
for i, r in enumerate(racks):
    for c in r: bag[ord(c) - 65] -= 1
slots = [slot("ALICE", racks[0]), slot("BOB@BETA", racks[1]), slot("CAROL@GAMA", racks[2]), slot("_NONE", "0000000")]
rec = board.encode() + b"\0" + struct.pack("<26h", *bag) + b"i" + struct.pack("<Hhhh", 46091, 2, 4, 1) + b"\0" + b"".join(slots)
assert len(rec) == 568
open(os.path.join(door, "GAME001.DAT"), "wb").write(rec)
open(os.path.join(door, "GAME001.HIS"), "wb").write(b"ALICE Created Game 1 On 3/2/2026\r\nDictionary to Use : \r\nEnglish\r\n")
os.makedirs(os.path.join(door, "LEAGUE", "HOME"), exist_ok=True)
open(os.path.join(door, "LEAGUE", "HOME", "GAME001.TXT"), "w").close()
PY
}
make_game "$work/alfa/door"

round
for b in beta gama; do
  copy=$work/$b/door/LEAGUE/COPIES/ALFA/GAME001.DAT
  [ -f "$copy" ] || fail "$b has no copy of ALFA's game 1: $(cat "$work/$b/league.out")"
  cmp -s "$work/alfa/door/GAME001.HIS" "${copy%.DAT}.HIS" || fail "$b's copy of the history differs"
  python3 - "$work/alfa/door/GAME001.DAT" "$copy" "${tag[$b]}" <<'PY' || fail "$b's copy of the record is wrong"
import sys
home, copy, tag = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), sys.argv[3]
assert len(copy) == 568
for k in range(4):
    at = 288 + 70 * k
    name = home[at:at + 31].split(b"\0")[0].decode()
    rack_home, rack_copy = home[at + 52:at + 60], copy[at + 52:at + 60]
    want = rack_home if name.endswith("@" + tag) else b"0000000\0"
    assert rack_copy == want, (name, rack_copy)
    home = home[:at + 52] + want + home[at + 60:]
assert home == copy, "the records differ beyond the racks"
PY
done
# Two more rounds bring the acks back: ALFA then holds nothing
# unacknowledged, and nobody has more to say.
round
round
"$tool" -d "$work/alfa/door" league status >"$work/out" 2>&1 || fail "status: $(cat "$work/out")"
grep -q "^  BETA 99:1/2: last packet [0-9]* taken .*; 0 messages not yet acknowledged, 0 packets waiting" "$work/out" ||
  fail "ALFA's status: $(cat "$work/out")"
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
league alfa  # sent again: the spool is empty and the message is not acknowledged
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
