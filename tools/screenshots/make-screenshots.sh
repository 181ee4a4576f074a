#!/usr/bin/env bash
# Makes the README's pictures from the door's real output: the title screen,
# the main menu with games listed, and a game in progress (board with
# letters, player panels, rack); and the score bulletin that vormsysop
# writes for the BBS from the same games and a few hall-of-fame lines. Runs a release build of the door over pipes
# in a scratch door directory with sample games (vormsample), the clock fixed
# at 14 March 2026 10:00 UTC (VORMELIN_CLOCK), the caller "alice" typing y, a key
# for the splash, then S 1 Enter. The raw output is cut into the three
# screens, kept as docs/images/*.ans, and rendered with ansilove to
# docs/images/*.png.
#
#   tools/screenshots/make-screenshots.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/docs/images
build=$root/build-release  # the release preset: the door as it ships
"$root/scripts/deps.sh" test
(cd "$root" && cmake --preset release >/dev/null &&
  cmake --build --preset release --target vormelin vormsample vormsysop -j"$(nproc)" >/dev/null)
# Every date (the door's clock, the sample games' days, the door's file time
# on the title) is taken in UTC, so the pictures do not depend on the zone
# of the machine that makes them.
export TZ=UTC

work=$(mktemp -d "${TMPDIR:-/tmp}/vormelin-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
door=$work/door
mkdir -p "$door" "$out"
cp -r "$root/data/." "$door/"
clock='2026-03-14 10:00:00'
today=$(( (2026 - 1900) * 365 + 10#$(date -d "$clock" +%j) ))
(cd "$door" && "$build/tools/screenshots/vormsample" "$today" 3/14/2026)
"$root/scripts/door-sys.sh" alice > "$door/DOOR.SYS"

# The keys come all at once and the line stays open a moment for them to be
# used (the door takes the end of input as a hang-up at once, keys still
# unread or not); then the caller hangs up at the turn menu.
# The title shows the door's own modification time: a copy with a fixed one
# keeps the picture the same from run to run.
cp "$build/vormelin" "$work/vormelin"
touch -d '2026-03-01 18:30:00' "$work/vormelin"
(cd "$door" && { printf 'y s1\r'; sleep 3; } |
  VORMELIN_CLOCK=$clock timeout 20 "$work/vormelin" -D DOOR.SYS > "$work/visit.raw")

raw=$work/visit.raw
# Byte offset just past the first match of a fixed string at or after `from`
# (offset of its start with `start`).
find_at() {
  local text=$1 from=$2 where=${3:-end} hit
  hit=$(tail -c +$((from + 1)) "$raw" | grep -aboF -- "$text" | head -1 | cut -d: -f1)
  [ -n "$hit" ] || { echo "make-screenshots: \"$text\" is not in the door's output" >&2; exit 1; }
  if [ "$where" = start ]; then echo $((from + hit)); else echo $((from + hit + ${#text})); fi
}
# The start of the last full-screen clear before `before`.
last_clear() {
  local clear=$1 before=$2 hit
  hit=$(head -c "$before" "$raw" | grep -aboF -- "$clear" | tail -1 | cut -d: -f1)
  [ -n "$hit" ] || { echo "make-screenshots: no screen clear before byte $before" >&2; exit 1; }
  echo "$hit"
}
cut_bytes() { tail -c +$(($2 + 1)) "$raw" | head -c $(($3 - $2)) > "$out/$1.ans"; }

title_end=$(find_at 'Continue?  <Y/N>' 0)
cut_bytes title 0 "$title_end"

menu_end=$(find_at 'Choice: (CSHQ)?' "$title_end")
menu_start=$(last_clear $'\e[40m\e[2J' "$menu_end")
cut_bytes main-menu "$menu_start" "$menu_end"

game_end=$(find_at 'Choice: (P,R,E,H,I,Q)? ' "$menu_end")
game_start=$(last_clear $'\e[0m\e[2J\e[H' "$game_end")
cut_bytes game "$game_start" "$game_end"

# The bulletin of the same door, with a few games completed earlier.
tab=$'\t'
dict='American English (about 110,000 words of 2 to 15 letters)'
{
  echo "2026-02-20${tab}4${tab}${dict}${tab}2${tab}bob${tab}212${tab}alice${tab}187${tab}bob"
  echo "2026-03-01${tab}5${tab}${dict}${tab}3${tab}carol${tab}265${tab}alice${tab}301${tab}bob${tab}199${tab}alice"
  echo "2026-03-09${tab}6${tab}${dict}${tab}2${tab}alice${tab}244${tab}dave${tab}251${tab}dave"
  echo "2026-03-12${tab}7${tab}${dict}${tab}2${tab}carol${tab}230${tab}bob${tab}228${tab}carol"
} | sed 's/$/\r/' > "$door/VORMFAME.TXT"
VORMELIN_CLOCK=$clock "$build/tools/sysop/vormsysop" -d "$door" bulletin >/dev/null
cp "$door/VORMELIN.ANS" "$out/bulletin.ans"

for shot in title main-menu game bulletin; do
  # Each picture ends with the colours reset, so ansilove's last cell is plain.
  printf '\e[0m' >> "$out/$shot.ans"
  ansilove -q -o "$out/$shot.png" "$out/$shot.ans" >/dev/null
  echo "docs/images/$shot.png"
done
