# Sourced by the league scripts that run over binkd, with the build folder
# as its argument (`. league_binkd.sh BUILD_DIR`). It makes scratch league
# boards, each a door directory with its own vormelin.ini, key pair,
# outbound, secure and non-secure inbound and its own binkd listening on
# 127.0.0.1 on a port of its own; every binkd started is stopped by its pid
# when the script ends. Every run is on the clock of make_game's game
# (VORMELIN_CLOCK, 2 March 2026 12:00 UTC) unless a script moves it on.
#
#   add_board NAME TAG ADDRESS   a door directory $work/NAME with its key
#   league_ini DOOR LEAGUE TAG ADDRESS OUTBOUND INBOUND KEY
#                                DOOR's vormelin.ini: its [league] section
#   peers NAME OTHER...          OTHERs' [peers] lines in NAME's vormelin.ini
#   nodes NAME OTHER...          `node` lines in NAME's binkd.cfg, with the
#                                pair's session password ('-' for none when
#                                NO_PASSWORD is set)
#   connect NAME OTHER...        peers and nodes: NAME knows the OTHERs
#   mesh NAME...                 connect: each knows every other
#   start_mailers NAME...        starts their binkd and waits for the ports
#   league NAME                  one `vormsysop league` (output in $work/out,
#                                added to $work/NAME/league.out)
#   poll NAME OTHER              NAME's binkd calls OTHER once
#   poll_all NAME...             every one polls every other
#   league_round NAME...         league on each, poll_all, league on each,
#                                as a BBS's event would
#   make_game DOOR               a league game 1 of ALICE, BOB@BETA and
#                                CAROL@GAMA in a door directory
#   check_copy HOME NAME         NAME's copy of HOME's game 1 is HOME's
#                                record and history, with only NAME's own
#                                players' racks and a bag of the same total
#                                until the game is completed
build=$(realpath "$1")
export TZ=UTC VORMELIN_CLOCK='2026-03-02 12:00:00'
. "$(dirname "${BASH_SOURCE[0]}")/needs_tools.sh"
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
declare -A address=() tag=() port=()
fail() {
  local b
  echo "FAIL: $*" >&2
  for b in "${!tag[@]}"; do
    [ -f "$work/$b/binkd.log" ] && { echo "--- $b binkd.log" >&2; tail -15 "$work/$b/binkd.log" >&2; }
  done
  exit 1
}

free_port() {  # a port free on the loopback address
  python3 -c '
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}
# One session password per pair, the same on both sides.
password() { local a=$1 b=$2; [[ $a < $b ]] && echo "pw-$a-$b" || echo "pw-$b-$a"; }

add_board() {  # name tag address
  local b=$1
  local try p
  tag[$b]=$2 address[$b]=$3
  # A port no other board has (ports are handed out one board at a time).
  for try in 1 2 3 4 5 6 7 8 9 10; do
    p=$(free_port)
    [[ " ${port[*]} " == *" $p "* ]] || break
  done
  port[$b]=$p
  mkdir -p "$work/$b/door" "$work/$b/outb" "$work/$b/in" "$work/$b/in-unsecure" "$work/$b/tmp"
  league_ini "$work/$b/door" "${LEAGUE_NAME:-VORMNET}" "${tag[$b]}" "${address[$b]}" "$work/$b/outb" "$work/$b/in" \
    "${tag[$b]}.KEY"
  "$tool" -d "$work/$b/door" league keygen >"$work/$b/peer-line" 2>"$work/$b/err" ||
    fail "keygen $b: $(cat "$work/$b/err")"
  grep -q "^${tag[$b]} = ${address[$b]} [A-Za-z0-9+/]\{43\}=$" "$work/$b/peer-line" ||
    fail "keygen $b printed $(cat "$work/$b/peer-line")"
  [ "$(stat -c %a "$work/$b/door/${tag[$b]}.KEY")" = 600 ] || fail "$b's secret key is not mode 600"
  cat >"$work/$b/binkd.cfg" <<CFG
domain vormnet $work/$b/outb ${address[$b]%%:*}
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
}
league_ini() {  # door league tag address outbound inbound key
  cat >"$1/vormelin.ini" <<INI
[league]
name = $2
board = $3
address = $4
outbound = $5
inbound = $6
key = $7
INI
}
peers() {  # name other...
  local b=$1 o
  shift
  { echo "[peers]"; for o in "$@"; do cat "$work/$o/peer-line"; done; } >>"$work/$b/door/vormelin.ini"
}
nodes() {  # name other...
  local b=$1 o
  shift
  for o in "$@"; do
    echo "node ${address[$o]}@vormnet 127.0.0.1:${port[$o]} $([ -n "${NO_PASSWORD:-}" ] && echo - || password "$b" "$o")"
  done >>"$work/$b/binkd.cfg"
}
connect() {  # name other...
  peers "$@"
  nodes "$@"
}
mesh() {  # name...
  local b o others
  for b in "$@"; do
    others=()
    for o in "$@"; do
      if [ "$o" != "$b" ]; then others+=("$o"); fi
    done
    connect "$b" "${others[@]}"
  done
}
start_mailers() {  # name...
  local b
  for b in "$@"; do
    binkd -s "$work/$b/binkd.cfg" >"$work/$b/binkd.out" 2>&1 &
    pids+=($!)
  done
  # Each server is up once its port answers (at most 10 s).
  for b in "$@"; do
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
}

league() {  # name
  "$tool" -d "$work/$1/door" league >"$work/out" 2>"$work/err" || fail "league on $1: $(cat "$work/out" "$work/err")"
  cat "$work/out" >>"$work/$1/league.out"
}
poll() {  # name other: the mailer of `name` calls `other` once (30 s at most)
  timeout 30 binkd -p -P "${address[$2]}@vormnet" "$work/$1/binkd.cfg" >>"$work/$1/poll.out" 2>&1 ||
    fail "binkd of $1 calling $2 failed"
}
poll_all() {  # name...
  local b o
  for b in "$@"; do
    for o in "$@"; do
      if [ "$o" != "$b" ]; then poll "$b" "$o"; fi
    done
  done
}
league_round() {  # name...
  local b
  for b in "$@"; do league "$b"; done
  poll_all "$@"
  for b in "$@"; do league "$b"; done
}

# A league game 1 in a door directory: ALICE of the home board, BOB of BETA
# and CAROL of GAMA, three racks drawn from the bag.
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

check_copy() {  # home name
  local home=$1 b=$2
  local copy=$work/$b/door/LEAGUE/COPIES/${tag[$home]}/GAME001.DAT
  [ -f "$copy" ] || fail "$b has no copy of ${tag[$home]}'s game 1: $(cat "$work/$b/league.out")"
  cmp -s "$work/$home/door/GAME001.HIS" "${copy%.DAT}.HIS" || fail "$b's copy of the history differs"
  python3 - "$work/$home/door/GAME001.DAT" "$copy" "${tag[$b]}" <<'PY' || fail "$b's copy of the record is wrong"
import struct, sys
home, copy, tag = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), sys.argv[3]
assert len(copy) == 568
done = home[278:279] == b"c"
if not done:
    # While the game runs the copy's bag matches the home's in its total
    # only: its letters are taken from the tiles that board cannot see.
    def total(r): return sum(n for n in struct.unpack("<26h", r[226:278]) if n > 0)
    assert total(copy) == total(home), ("bag", total(copy), total(home))
    home = home[:226] + copy[226:278] + home[278:]
for k in range(4):
    at = 288 + 70 * k
    name = home[at:at + 31].split(b"\0")[0].decode()
    rack_home, rack_copy = home[at + 52:at + 60], copy[at + 52:at + 60]
    want = rack_home if done or name.endswith("@" + tag) else b"0000000\0"
    assert rack_copy == want, (name, rack_copy)
    home = home[:at + 52] + want + home[at + 60:]
assert home == copy, "the records differ beyond the racks"
PY
}
