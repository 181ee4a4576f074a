#!/usr/bin/env bash
# The faults a mailer's transport brings, over three boards (ALFA, BETA,
# GAMA) each with its own binkd on 127.0.0.1 and a session password per
# pair, between `vormsysop league` runs:
#  - a packet binkd delivers twice (under its own name, and as NAME.VLP.1 when
#    the inbound still holds the first), lost on the way (twice, and its ack
#    too), delayed past a later one, or listed after a later one: every
#    message of ALFA's is applied exactly once by BETA, and BETA's copy ends
#    as ALFA's game stands;
#  - packets carried by a peer's binkd in a password-protected session, so
#    binkd files them in the secure inbound, yet forged: claiming another
#    board's tag, signed with a key not in [peers], of another league, or a
#    board's own packet replayed a week later: each is refused with its
#    reason on the console and in VORMELIN.LOG, and nothing of ALFA's
#    directory changes.
# A packet changed on the way and one left in the non-secure inbound are
# league_binkd_test.sh's.
#
# usage: league_binkd_faults_test.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/league_binkd.sh" "$1"

add_board alfa ALFA 99:1/1
add_board beta BETA 99:1/2
add_board gama GAMA 99:1/3
mesh alfa beta gama
start_mailers alfa beta gama
boards=(alfa beta gama)

flo() {  # name other: the file list `name`'s mailer sends `other` (all in zone 99)
  local net=${address[$2]#*:} node=${address[$2]#*/}
  printf '%s/%s/outb/%04x%04x.flo' "$work" "$1" "${net%/*}" "$node"
}
spooled() {  # name other: the packets of `name` for `other` the mailer has not sent yet
  ls "$work/$1/door/LEAGUE/SPOOL/${tag[$1]}-${tag[$2]}-"*.VLP 2>/dev/null || true
}
relist() {  # name other file: `file` listed again for `other`, as a mailer's queue would
  echo "^$3" >>"$(flo "$1" "$2")"
}
inbound_packets() {  # name
  find "$work/$1/in" -maxdepth 1 -type f | sort
}
# ALFA's game changes at home: the centre square takes the next letter, so
# each change is a new state for its copies.
change_game() {
  python3 - "$work/alfa/door/GAME001.DAT" <<'PY'
import sys
p = sys.argv[1]; b = bytearray(open(p, "rb").read())
b[112] = ord("A") if b[112] in b"0123456789Z" else b[112] + 1
open(p, "wb").write(bytes(b))
PY
}
# Every board's messages applied exactly once by every other: the messages
# `name` numbered for `other` (its own lines "...: to OTHER, K messages from
# F") are as many as `other` applied from it ("from NAME, packet N: K
# applied[, R refused]"), over every run of the test.
exactly_once() {  # name other
  local from=${tag[$1]} to=${tag[$2]}
  python3 - "$work/$1/league.out" "$work/$2/league.out" "$from" "$to" <<'PY' ||
import re, sys
sent_log, got_log, frm, to = sys.argv[1:]
sent = 0
for m in re.finditer(rf"^{frm}-{to}-\d+\.VLP: to {to}, (\d+) messages(?: from (\d+))?", open(sent_log).read(), re.M):
    if m.group(2): sent = max(sent, int(m.group(2)) + int(m.group(1)) - 1)
got = 0
for m in re.finditer(rf": from {frm}, packet \d+: (\d+) applied(?:, (\d+) refused)?", open(got_log).read(), re.M):
    got += int(m.group(1)) + int(m.group(2) or 0)
if sent != got:
    sys.exit(f"{frm} numbered {sent} messages for {to}, {to} applied {got}")
PY
    fail "not exactly once: $(exactly_once_why "$@")"
}
exactly_once_why() { grep -h "${tag[$1]}-${tag[$2]}-\|from ${tag[$1]}," "$work/$1/league.out" "$work/$2/league.out"; }
# Rounds until nothing is in flight: a round whose second league runs
# write nothing and no spool holds a packet (4 rounds at most).
settle() {
  local r b quiet
  for r in 1 2 3 4; do
    for b in "${boards[@]}"; do league "$b"; done
    poll_all "${boards[@]}"
    quiet=1
    for b in "${boards[@]}"; do
      league "$b"
      grep -q " 0 written$" "$work/out" || quiet=
      [ -z "$(ls "$work/$b/door/LEAGUE/SPOOL/" 2>/dev/null)" ] || quiet=
    done
    [ -n "$quiet" ] && return 0
  done
  fail "still packets in flight after 4 rounds: $(ls -a "$work"/*/door/LEAGUE/SPOOL/; cat "$work/out")"
}
held=$work/held
mkdir -p "$held"

make_game "$work/alfa/door"
league alfa
poll alfa beta
league beta
# BETA's first packet to ALFA (its ack), kept for a replay at the end.
replay=$(spooled beta alfa)
[ "$(basename "$replay")" = BETA-ALFA-00000001.VLP ] || fail "BETA's first packet for ALFA: $(cat "$work/out")"
cp -p "$replay" "$held/"
settle
check_copy alfa beta
check_copy alfa gama

# --- Duplicated by the mailer.
change_game
league alfa
packet=$(spooled alfa beta)
[ -n "$packet" ] || fail "ALFA wrote no packet for BETA: $(cat "$work/out")"
cp -p "$packet" "$held/"
poll alfa beta
name=$(basename "$packet")
# Listed again while BETA's inbound still holds it: once with the same time
# (binkd already has it and takes nothing), once with another time (binkd
# keeps it as NAME.1 beside the first).
cp -p "$held/$name" "$packet"
relist alfa beta "$packet"
poll alfa beta
[ "$(inbound_packets beta)" = "$work/beta/in/$name" ] || fail "BETA's inbound: $(inbound_packets beta)"
cp "$held/$name" "$packet"
touch -d '2026-01-01 00:00' "$packet"
relist alfa beta "$packet"
poll alfa beta
[ -f "$work/beta/in/$name.1" ] || fail "binkd kept no second copy: $(inbound_packets beta)"
league beta
grep -q "^$name: from ALFA, packet [0-9]*: 1 applied" "$work/out" || fail "BETA: $(cat "$work/out")"
grep -q "^$name.1: refused: packet [0-9]* of ALFA is not newer" "$work/out" || fail "BETA took the copy: $(cat "$work/out")"
[ -z "$(inbound_packets beta)" ] || fail "packets left in BETA's inbound: $(inbound_packets beta)"
# Sent a third time after BETA's run took the first: it arrives under its
# own name and is refused.
cp -p "$held/$name" "$packet"
relist alfa beta "$packet"
poll alfa beta
league beta
grep -q "^$name: refused: packet [0-9]* of ALFA is not newer .*(a duplicate, delayed or replayed)" "$work/out" ||
  fail "BETA: $(cat "$work/out")"
grep -q "league.*$name: refused: packet [0-9]* of ALFA is not newer" "$work/beta/door/VORMELIN.LOG" ||
  fail "the refusal is not in BETA's log"
check_copy alfa beta
exactly_once alfa beta

# --- Lost on the way, twice; then BETA's ack lost. ALFA sends the message
# again, an hour after its last packet, as long as it is not acknowledged:
# the clock moves on an hour before each of ALFA's runs.
change_game
for lost in 1 2; do
  export VORMELIN_CLOCK="2026-03-02 $((12 + lost)):00:00"
  league alfa
  grep -q "to BETA, 1 messages" "$work/out" || fail "ALFA did not send to BETA (try $lost): $(cat "$work/out")"
  poll alfa beta
  rm "$work/beta/in/"ALFA-BETA-*.VLP
  league beta
  grep -q "^0 packets taken, 0 refused, 0 written$" "$work/out" || fail "BETA: $(cat "$work/out")"
done
export VORMELIN_CLOCK="2026-03-02 15:00:00"
league alfa
poll alfa beta
league beta
grep -q "from ALFA, packet [0-9]*: 1 applied" "$work/out" || fail "BETA: $(cat "$work/out")"
grep -q "to ALFA, 0 messages, ack" "$work/out" || fail "BETA owes ALFA an ack: $(cat "$work/out")"
poll beta alfa
rm "$work/alfa/in/"BETA-ALFA-*.VLP
export VORMELIN_CLOCK="2026-03-02 16:00:00"
league alfa
grep -q "to BETA, 1 messages" "$work/out" || fail "ALFA did not send again: $(cat "$work/out")"
poll alfa beta
league beta
grep -q "from ALFA, packet [0-9]*: 0 applied, 1 duplicate" "$work/out" || fail "BETA: $(cat "$work/out")"
settle
check_copy alfa beta
exactly_once alfa beta

# --- Listed after a later packet, and delayed past it. ALFA's mailer
# keeps a packet back (its list set aside), the game changes again, and
# the next packet carries both messages.
reorder() {  # how: "same session" or "later session"
  change_game
  league alfa
  local early
  early=$(spooled alfa beta)
  mv "$(flo alfa beta)" "$held/early.flo"
  change_game
  league alfa
  grep -q "to BETA, 2 messages" "$work/out" || fail "ALFA: $(cat "$work/out")"
  if [ "$1" = "same session" ]; then
    cat "$held/early.flo" >>"$(flo alfa beta)"
    poll alfa beta
    league beta
    # Taken in ALFA's order, whatever order they came in: the early packet's
    # message, then the later one's new message with the first passed over.
    python3 - "$work/out" <<'PY' || fail "BETA: $(cat "$work/out")"
import re, sys
taken = re.findall(r"from ALFA, packet (\d+): (\d+ applied.*), ack", open(sys.argv[1]).read())
assert len(taken) == 2 and int(taken[0][0]) < int(taken[1][0]), taken
assert [t[1] for t in taken] == ["1 applied", "1 applied, 1 duplicate"], taken
PY
  else
    poll alfa beta
    league beta
    grep -q "from ALFA, packet [0-9]*: 2 applied" "$work/out" || fail "BETA: $(cat "$work/out")"
    cp "$held/early.flo" "$(flo alfa beta)"
    poll alfa beta
    league beta
    grep -q "^$(basename "$early"): refused: packet [0-9]* of ALFA is not newer" "$work/out" ||
      fail "BETA took the delayed packet: $(cat "$work/out")"
  fi
  rm -f "$held/early.flo"
  settle
  check_copy alfa beta
}
reorder "same session"
reorder "later session"
check_copy alfa beta
check_copy alfa gama
for b in "${boards[@]}"; do for o in "${boards[@]}"; do [ "$o" != "$b" ] && exactly_once "$b" "$o"; done; done

# --- Forged packets, carried into ALFA's secure inbound by GAMA's binkd in a
# session with its password. Each is written by `vormsysop league` from a
# door directory of the forger's, whose outbound is GAMA's, and brings a
# league game and the list of games, which ALFA would store if it took them.
snapshot() {  # what ALFA's door directory holds (names and bytes), its log aside
  (cd "$work/alfa/door" && find . -type f ! -name VORMELIN.LOG ! -name '*.LCK' -print0 | sort -z |
    xargs -0 sha256sum)
}
before=$(snapshot)
forge() {  # folder league board address key
  local door=$work/$1/door
  mkdir -p "$door" "$work/$1/in"
  league_ini "$door" "$2" "$3" "$4" "$work/gama/outb" "$work/$1/in" "$5"
  peers "$1" alfa
  make_game "$door"
}
refused_at_alfa() {  # carrier what reason: ALFA refuses what the carrier's binkd brings
  local carrier=$1
  shift
  poll "$carrier" alfa
  league alfa
  grep -q "^0 packets taken, 1 refused, 0 written$" "$work/out" || fail "ALFA took a packet $1: $(cat "$work/out")"
  grep -q "refused: $2" "$work/out" || fail "ALFA's reason for a packet $1: $(cat "$work/out")"
  grep -q "league.*refused: $2" "$work/alfa/door/VORMELIN.LOG" || fail "the refusal of a packet $1 is not in ALFA's log"
  [ "$(snapshot)" = "$before" ] || fail "ALFA stored something of a packet $1"
  [ -z "$(inbound_packets alfa)" ] || fail "ALFA's inbound: $(inbound_packets alfa)"
}
# GAMA speaking as BETA with its own key.
forge as-beta VORMNET BETA 99:1/2 "$work/gama/door/GAMA.KEY"
"$tool" -d "$work/as-beta/door" league >"$work/out" 2>&1 || fail "the forger as BETA: $(cat "$work/out")"
refused_at_alfa gama "claiming BETA's tag" "claims to be BETA but is signed by GAMA"
# A key ALFA's [peers] does not list, under GAMA's tag.
forge new-key VORMNET GAMA 99:1/3 OTHER.KEY
"$tool" -d "$work/new-key/door" league keygen >/dev/null 2>&1 || fail "keygen for the forger"
"$tool" -d "$work/new-key/door" league >"$work/out" 2>&1 || fail "the forger with a new key: $(cat "$work/out")"
refused_at_alfa gama "signed by a key not in [peers]" "its signature is not GAMA's"
# GAMA's key, another league.
forge other-league OTHERNET GAMA 99:1/3 "$work/gama/door/GAMA.KEY"
"$tool" -d "$work/other-league/door" league >"$work/out" 2>&1 || fail "the other league: $(cat "$work/out")"
refused_at_alfa gama "of another league" "from another league (OTHERNET)"

# BETA's first packet, replayed through BETA's own mailer a week later.
export VORMELIN_CLOCK='2026-03-09 12:00:00'
cp -p "$held/BETA-ALFA-00000001.VLP" "$replay"
relist beta alfa "$replay"
refused_at_alfa beta "replayed a week later" "packet 1 of BETA is not newer than packet [0-9]* already taken"
# BETA and ALFA go on as before.
change_game
settle
check_copy alfa beta
exactly_once alfa beta
echo "league over binkd: duplicated, lost, reordered and delayed packets applied exactly once; forged and replayed ones refused with the reason logged, nothing stored"
