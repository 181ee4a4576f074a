#!/usr/bin/env bash
# A caller on a real telnet client, served the way a Linux BBS serves a door:
# socat listens on a loopback port and starts the door in a pty of its own
# for each connection, after offering the telnet options a BBS offers (the
# server echoes, no go-ahead), so the client goes to character mode and sends
# its answers (IAC DO ...) into the door's input. The client is the real
# `telnet` inside a tmux window of 80 x 25; the test types through
# `tmux send-keys` and reads the screen with `capture-pane`:
# title, splash, main menu, create a game, select it (with a Backspace on the
# way, which telnet sends as DEL), leave it as it is, quit with a comment.
# The door directory has DOS upper-case names, and the caller's terminal is
# UTF-8 through luit. Then log.txt and the game file are checked byte for
# byte.
#
# usage: telnet_e2e_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
door_bin=$build/vormelin
work=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/vormelin-telnet.XXXXXX")")
door=$work/door
tmux_socket=vormelin-telnet-$$
socat_pid=

cleanup() {
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  [ -n "$socat_pid" ] && kill "$socat_pid" 2>/dev/null || true
  if [ -s "$work/door.pid" ]; then kill -KILL "$(cat "$work/door.pid")" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- the caller's screen:" >&2
  tmux -L "$tmux_socket" capture-pane -p >&2 2>/dev/null || true
  exit 1
}
screen() { tmux -L "$tmux_socket" capture-pane -p; }
# Waits until the caller's screen shows this text (a fixed string).
wait_screen() {
  local text=$1 tries=$(( ${2:-10} * 10 ))
  for ((i = 0; i < tries; i++)); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "the screen never showed \"$text\""
}
# Waits until a command about the screen succeeds.
wait_until() {
  local what=$1; shift
  for ((i = 0; i < 100; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}
no_title() { ! screen | grep -qF 'Continue?'; }
tiles_shown() { [ "$(screen | grep -o '█' | wc -l)" -gt 20 ]; }
number_is_1() { screen | grep -q 'Enter Game Number :1 *$'; }
keys() { tmux -L "$tmux_socket" send-keys "$@"; sleep 0.15; }

. "$(dirname "$0")/needs_tools.sh"
needs_tools socat telnet tmux luit

# The door directory with the sample data under DOS upper-case names
# (VORMEL.CFG, A.ANS, ENGLISH.DIC), as copied from a DOS BBS, and this
# caller's DOOR.SYS.
mkdir -p "$door"
for f in "$(dirname "$0")"/../../data/*; do
  cp "$f" "$door/$(basename "$f" | tr '[:lower:]' '[:upper:]')"
done
name='Telnet Caller'
"$(dirname "$0")/../../scripts/door-sys.sh" "$name" 'Real Name' > "$door/DOOR.SYS"

# What socat starts for a connection: the BBS's telnet offer, then the door,
# its clock frozen (VORMELIN_CLOCK, read in the time zone TZ) so the day it
# stores is known even when the test runs across midnight.
moment='2026-03-02 12:00:00'
cat > "$work/serve.sh" <<EOF
#!/bin/sh
echo \$\$ > "$work/door.pid"
printf '\\377\\373\\001\\377\\373\\003'
cd "$door" && exec env TZ=UTC VORMELIN_CLOCK="$moment" "$door_bin" -D DOOR.SYS
EOF
chmod +x "$work/serve.sh"

# A free loopback port: socat stops at once when the port is taken.
listening() {
  local hex
  hex=$(printf '%04X' "$1")
  awk -v a="0100007F:$hex" '$2 == a && $4 == "0A" { found = 1 } END { exit !found }' /proc/net/tcp
}
for attempt in 1 2 3 4 5 6 7 8; do
  port=$(( 20000 + (RANDOM * 7 + $$ + attempt * 101) % 40000 ))
  socat "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,fork" \
    "EXEC:$work/serve.sh,pty,setsid,ctty,raw,echo=0" 2>"$work/socat.err" &
  socat_pid=$!
  for ((i = 0; i < 30; i++)); do
    listening "$port" && break
    kill -0 "$socat_pid" 2>/dev/null || break
    sleep 0.1
  done
  listening "$port" && break
  kill "$socat_pid" 2>/dev/null || true
  wait "$socat_pid" 2>/dev/null || true
  socat_pid=
done
[ -n "$socat_pid" ] || fail "socat could not listen on a loopback port: $(cat "$work/socat.err")"

# The caller: a UTF-8 terminal, with luit turning the door's code page 437
# into UTF-8 as a BBS package or a caller's client would.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 \
  "luit -encoding CP437 -- telnet 127.0.0.1 $port; sleep 60"
tmux -L "$tmux_socket" set-option -g status off >/dev/null

wait_screen 'Continue?  <Y/N>'
wait_screen 'Last Modified:'
before=$(screen)
keys x                                          # not an answer: nothing happens
sleep 0.3
[ "$(screen)" = "$before" ] || fail "x at the title changed the screen"
keys y
wait_until "the title stayed after y" no_title
# The splash's big letters from the art files, in CP437 blocks.
wait_until "the splash shows no letter tiles" tiles_shown
keys Space
wait_screen 'Choice: (CSHQ)?'
wait_screen '<C>reate a New Game'

keys c
wait_screen 'Create A New Game <Y/N>'
keys y
wait_screen 'Input The Minimum Number Of Players <2-4> :'
keys 2
wait_screen 'Input The Maximum Number Of Players <2-4> :'
keys 2
wait_screen 'Choice <1-'
keys 1
wait_screen 'Start The Game Now, Or Wait For More Players To Sign Up <Y/N>?'
keys y
wait_screen 'Game 1 Created'
keys Enter                                      # telnet sends CR NUL
wait_screen 'Choice: (CSHQ)?'

keys s
wait_screen 'Enter Game Number :'
keys 1 5
wait_screen 'Enter Game Number :15'
keys BSpace                                     # DEL on the line; the 5 goes
wait_until "Backspace over telnet did not take back the 5" number_is_1
keys Enter
wait_screen 'The Following People Have Signed Up For Game 1:'
wait_screen "$name  Votes To Start The Game Now"
wait_screen 'Remove Yourself From This Game <Y/N>?'
keys n
wait_screen 'Change Your Vote <Y/N>'
keys n
wait_screen 'Choice: (CSHQ)?'

keys q
wait_screen 'Now Beta Testing, Please make a comment on any bugs found'
keys -l 'via telnetx'
keys BSpace Enter
wait_screen "Thank You $name"
# The door is gone once the visit has ended: the connection closes.
for ((i = 0; i < 50; i++)); do
  screen | grep -q 'Connection closed by foreign host' && break
  sleep 0.1
done
screen | grep -q 'Connection closed by foreign host' || fail "the door did not end after the visit"

# log.txt: the 30-byte name entry and the 75-byte comment entry.
log=$(find "$door" -maxdepth 1 -iname log.txt)
[ -n "$log" ] || fail "no log.txt"
field() { printf '%s' "$1"; head -c $(( $2 - ${#1} )) /dev/zero; }
cmp <(field "$name" 30; printf '\r\n'; field 'via telnet' 75; printf '\r\n\r\n') "$log" ||
  fail "log.txt is not the name entry and the comment 'via telnet'"

# The game file: 568 bytes, waiting, 2 to 2 players, dictionary 1, the caller
# in slot 1 with a start vote, slots 2 to 4 free, every rack empty.
game=$(find "$door" -maxdepth 1 -iname game001.dat)
[ -n "$game" ] || fail "no game file for game 1"
[ "$(stat -c %s "$game")" = 568 ] || fail "the game file is not 568 bytes"
at() { od -An -v -t u1 -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
text_at() { dd if="$1" bs=1 skip="$2" count="$3" status=none | tr -d '\0'; }
[ "$(text_at "$game" 278 1)" = w ] || fail "status is not w"
[ "$(at "$game" 281 6)" = '2 0 2 0 1 0' ] || fail "min, max and dictionary are not 2, 2, 1: $(at "$game" 281 6)"
[ "$(text_at "$game" 288 31)" = "$name" ] || fail "slot 1 is not the caller"
[ "$(text_at "$game" 357 1)" = y ] || fail "slot 1's vote is not y"
for slot in 2 3 4; do
  [ "$(text_at "$game" $(( 288 + 70 * (slot - 1) )) 31)" = _NONE ] || fail "slot $slot is not free"
done
for slot in 1 2 3 4; do
  [ "$(text_at "$game" $(( 288 + 70 * (slot - 1) + 52 )) 8)" = 0000000 ] || fail "slot $slot's rack is not empty"
done
text_at "$game" 0 225 | grep -qE '^[02345]{225}$' || fail "the board is not empty"
# Leaving the game unchanged on the sign-up screen sets its activity to the
# day before today (the door's day number: (year-1900)*365 + day of year + 1).
today=$(( (2026 - 1900) * 365 + 10#$(TZ=UTC date -d "$moment" +%j) ))
activity=$(at "$game" 279 2 | awk '{ print $1 + 256 * $2 }')
[ "$activity" = $(( (today - 1) & 0xFFFF )) ] || fail "last activity is $activity, not $((today - 1))"
history=$(find "$door" -maxdepth 1 -iname game001.his)
[ -n "$history" ] && grep -q "^$name Created Game 1 On 3/2/2026" "$history" || fail "no history file for game 1 created on 3/2/2026"
echo "telnet visit over 127.0.0.1:$port: title, splash, menu, create, select, comment"
