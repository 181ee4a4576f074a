#!/usr/bin/env bash
# Lays out ./play's door directory, or brings one from an earlier run up to
# date, with the door built in BUILD_DIR:
#
#   scripts/play-door.sh BUILD_DIR DOOR_DIR NAME
#
# - the sample data files (data/) are copied in when missing; games,
#   history files and logs of earlier visits stay as they are;
# - the first time (no vormelin.ini there yet): a vormelin.ini with one
#   robot player, "Vormel Robot", who joins a game that waits for players on
#   the next visit (join_after_days = 0), and one game already in progress
#   between NAME and the robot, whose first word is on the board, so NAME's
#   first main menu shows a game in which it is NAME's move (made by
#   vormfirstgame, on the door's clock: VORMELIN_CLOCK counts). A
#   vormelin.ini of your own is never replaced.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: scripts/play-door.sh BUILD_DIR DOOR_DIR NAME" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$1 door=$2 name=$3
mkdir -p "$door"
for f in "$root"/data/*; do
  [ -f "$f" ] || continue
  [ -e "$door/$(basename "$f")" ] || cp "$f" "$door/"
done
[ -e "$door/vormelin.ini" ] && exit 0
cat >"$door/vormelin.ini.new" <<'INI'
; ./play's settings (see docs/SYSOP.md): one robot player, who joins a game
; that waits for players on the next visit (./play NAME 1 is the next day).
[robot]
enabled = yes
names = Vormel Robot
strength = medium
join_after_days = 0
INI
mv "$door/vormelin.ini.new" "$door/vormelin.ini"
# A failure leaves the door as it is, robot and all, without the game.
(cd "$door" && "$build/tools/play/vormfirstgame" "$name") ||
  echo "play-door.sh: no first game against the robot (see above); the door works without it" >&2
