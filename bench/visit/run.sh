#!/usr/bin/env bash
# The cost of one caller's visit, measured with public tools.
#
#   bench/visit/run.sh [runs]
#
# A scripted visit of a release build: start, title (y), splash (a key),
# main menu, select game 1 (in progress, alice to move), play SOUR across
# from H12, confirm, leave the game view and the main menu, quit with an
# empty comment. Keys come from a file; output goes to a file first (kept as
# the reference bytes) and to /dev/null when timed. The door directory is one
# in use: the sample data, three games in progress, the log and the lock file
# earlier visits left; each timed visit gets a fresh copy.
#
# Compared with:
# - replay, a small C program that writes the very bytes the visit wrote
#   (embedded in it) in one write: the least any program showing that visit
#   could cost;
# - calls, a C program that makes the system calls the visit made, in order,
#   with the same names, sizes and offsets, and nothing else (made from an
#   strace of the visit by calls_to_c.py): what the visit's file and
#   terminal work costs the kernel, without the door's own work.
#
# CPU is measured twice: by hyperfine, whose user and system times include
# the shell it starts each command with, and per process: the commands run
# from one bash loop, one fresh door directory each, and bash's `times` adds
# up the CPU the kernel accounted to them. Then peak memory with
# /usr/bin/time -v, and the door's CPU use while it waits at a prompt,
# sampled from /proc/PID/stat over 5 seconds at the title and the main menu.
#
# Targets (read from the output, not asserted): the visit's CPU time at most
# 2 x replay's; peak resident memory at most 4 MB, also with a 200 MB
# history shown; no CPU at a prompt.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-30}
build=$root/build-bench  # the bench preset (CMakePresets.json)
"$root/scripts/deps.sh" test
(cd "$root" && cmake --preset bench >/dev/null &&
  cmake --build --preset bench --target vormelin vormsample -j"$(nproc)" >/dev/null)
door_bin=$build/vormelin

work=$(mktemp -d "${TMPDIR:-/tmp}/vormelin-bench.XXXXXX")
idle_pid=
cleanup() {
  [ -n "$idle_pid" ] && kill "$idle_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
door=$work/door
template=$work/template

# The door directory every visit starts from.
mkdir -p "$template" && cp -r "$root/data/." "$template/"
(cd "$template"
 "$build/tools/screenshots/vormsample" "$(( ($(date +%Y) - 1900) * 365 + 10#$(date +%j) ))"
 : > LOG.TXT
 : > VORMELIN.LCK
 "$root/scripts/door-sys.sh" alice > DOOR.SYS)
# A fresh copy of it; the word lists, which no visit writes, are linked.
fresh_door() {
  rm -rf "$1" && mkdir -p "$1"
  for f in "$template"/* "$template"/.[!.]*; do
    [ -e "$f" ] || continue
    case $f in
      *.dic) ln "$f" "$1/" ;;
      *) cp -r "$f" "$1/" ;;
    esac
  done
}
cat > "$work/prepare.sh" <<PREP
#!/usr/bin/env bash
$(declare -p template)
$(declare -f fresh_door)
fresh_door "$door"
PREP
chmod +x "$work/prepare.sh"
printf 'y s1\rpSOUR\ryH12Ayqq\r' > "$work/keys"
visit="cd $door && $door_bin -D DOOR.SYS < $work/keys"

# The reference bytes, and a check that the visit did what it should.
"$work/prepare.sh"
sh -c "$visit" > "$work/visit.out"
grep -aq 'Thank You alice' "$work/visit.out" || { echo "the scripted visit did not reach the end" >&2; exit 1; }
grep -q 'alice Played SOUR' "$door"/GAME001.HIS || { echo "the scripted visit did not play SOUR" >&2; exit 1; }
bytes=$(stat -c %s "$work/visit.out")

# replay: the same bytes, one write.
{
  echo '#include <unistd.h>'
  echo 'static const unsigned char out[] = {'
  xxd -i < "$work/visit.out"
  echo '};'
  echo 'int main(void) { return write(1, out, sizeof out) == (long)sizeof out ? 0 : 1; }'
} > "$work/replay.c"
cc -O2 -o "$work/replay" "$work/replay.c"
cmp -s <("$work/replay") "$work/visit.out" || { echo "replay does not write the visit's bytes" >&2; exit 1; }

# calls: the visit's system calls, from an strace of the same visit.
"$work/prepare.sh"
(cd "$door" && strace -o "$work/visit.strace" "$door_bin" -D DOOR.SYS < "$work/keys" > /dev/null)
python3 "$root/bench/visit/calls_to_c.py" "$work/visit.strace" > "$work/calls.c"
cc -O2 -o "$work/calls" "$work/calls.c"

echo "== one visit: $bytes bytes to the caller; $runs runs each"
hyperfine --style basic --warmup 3 --runs "$runs" --export-json "$work/times.json" \
  --prepare "$work/prepare.sh" -n visit "$visit > /dev/null" \
  -n replay "$work/replay > /dev/null"

cpu_ms() {  # mean user + system time of a command in the hyperfine export, in ms
  awk -v name="$1" '
    /"command":/ { gsub(/[",]/, "", $2); current = $2 }
    /"user":/ { gsub(/,/, "", $2); if (current == name) user = $2 }
    /"system":/ { gsub(/,/, "", $2); if (current == name) sys = $2 }
    END { printf "%.2f", (user + sys) * 1000 }' "$work/times.json"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
visit_cpu=$(cpu_ms visit)
replay_cpu=$(cpu_ms replay)
echo "CPU by hyperfine (user + system, shell included), mean: visit ${visit_cpu} ms," \
  "replay ${replay_cpu} ms, ratio $(ratio "$visit_cpu" "$replay_cpu") (target <= 2)"

# Per process: each kind runs $runs times from one subshell, in its own fresh
# door directories; `times` then prints the CPU of that subshell's children,
# which are only the measured programs (cd and the loop are bash's own).
for ((i = 1; i <= runs; i++)); do
  fresh_door "$work/runs/visit/$i"
  fresh_door "$work/runs/calls/$i"
done
per_process_ms() {  # mean CPU (user + system) per run of one kind, in ms
  local kind=$1
  ( for ((i = 1; i <= runs; i++)); do
      case $kind in
        visit|robots-due|robots-done) cd "$work/runs/$kind/$i" && "$door_bin" -D DOOR.SYS < "$work/keys" > /dev/null ;;
        calls) cd "$work/runs/calls/$i" && "$work/calls" < "$work/keys" > /dev/null ;;
        replay) "$work/replay" > /dev/null ;;
      esac
    done
    times ) | awk -v runs="$runs" 'NR == 2 {
      total = 0
      for (f = 1; f <= 2; f++) { split($f, t, /[ms]/); total += t[1] * 60 + t[2] }
      printf "%.2f", total * 1000 / runs }'
}
pp_visit=$(per_process_ms visit)
pp_calls=$(per_process_ms calls)
pp_replay=$(per_process_ms replay)
echo "CPU per process (user + system, bash times over $runs runs), mean: visit ${pp_visit} ms," \
  "calls ${pp_calls} ms, replay ${pp_replay} ms; visit / replay $(ratio "$pp_visit" "$pp_replay")" \
  "(target <= 2), calls / replay $(ratio "$pp_calls" "$pp_replay"), visit / calls $(ratio "$pp_visit" "$pp_calls")"

"$work/prepare.sh"
/usr/bin/time -v sh -c "cd $door && exec $door_bin -D DOOR.SYS < $work/keys > /dev/null" 2> "$work/time.txt"
visit_rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
/usr/bin/time -v "$work/replay" > /dev/null 2> "$work/time.txt"
replay_rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
echo "peak resident memory: visit ${visit_rss} kB, replay ${replay_rss} kB (target <= 4096 kB)"

# Robots: the same visit as the first of a day with the robot's move due in
# five games (the door's robot pass at the start of the visit), against the
# same visit with their moves already made today; the 240,984-word list from
# wamerican-huge as the lookup benchmark makes it, its word graph's cache in
# place.
robots=$work/robots
for kind in due done; do
  mkdir -p "$robots/$kind"
  cp -r "$template/." "$robots/$kind/"
  (cd "$robots/$kind"
   "$build/tools/screenshots/vormsample" "$(( ($(date +%Y) - 1900) * 365 + 10#$(date +%j) ))" 3/14/2026 \
     --robot-games 5 "$kind"
   printf 'VORMELIN benchmark\r\n\r\n\r\n\r\nY\r\n1\r\nW240984.DIC\r\n240,984 words\r\n' > vormel.cfg
   printf '[robot]\r\nenabled = yes\r\nnames = Rita Robot\r\nstrength = strong\r\n' > vormelin.ini)
done
grep -E '^[a-z]{2,15}$' /usr/share/dict/american-english-huge | LC_ALL=C sort -u > "$robots/due/W240984.DIC"
ln "$robots/due/W240984.DIC" "$robots/done/W240984.DIC"
# The cache, made once by a pass on a scratch copy, is put beside the list.
fresh_robot_door() {  # kind, directory
  rm -rf "$2" && mkdir -p "$2"
  for f in "$robots/$1"/*; do
    case $f in
      *.DIC|*.dic) ln "$f" "$2/" ;;
      *) cp -r "$f" "$2/" ;;
    esac
  done
}
fresh_robot_door due "$work/robot-cache"
(cd "$work/robot-cache" && "$door_bin" -D DOOR.SYS < "$work/keys" > /dev/null)
[ -f "$work/robot-cache/W240984.DIC.GRAPH" ] || { echo "the robots made no word graph cache" >&2; exit 1; }
cp "$work/robot-cache/W240984.DIC.GRAPH" "$robots/due/" && cp "$work/robot-cache/W240984.DIC.GRAPH" "$robots/done/"
grep -c 'Rita Robot Played' "$work/robot-cache"/GAME00[4-8].HIS > /dev/null ||
  { echo "the robots did not play" >&2; exit 1; }
for ((i = 1; i <= runs; i++)); do
  fresh_robot_door due "$work/runs/robots-due/$i"
  fresh_robot_door done "$work/runs/robots-done/$i"
done
robots_due=$(per_process_ms robots-due)
robots_done=$(per_process_ms robots-done)
echo "CPU per visit with robots on (bash times over $runs runs): moves due in 5 games ${robots_due} ms," \
  "none due ${robots_done} ms; ratio $(ratio "$robots_due" "$robots_done") (target <= 1.5)"

# The same visit reading a 200 MB history (game 1's, from the turn menu:
# History, n at the first More, Quit): the viewer reads its last 64 KB a
# page at a time, so the peak stays the visit's.
"$work/prepare.sh"
python3 -c "import sys; sys.stdout.buffer.write((b'x' * 70 + b'\r\n') * 2800000)" > "$door/GAME001.HIS"
printf 'y s1\rinqq\r' > "$work/history-keys"
/usr/bin/time -v sh -c "cd $door && exec $door_bin -D DOOR.SYS < $work/history-keys > $work/history.out" 2> "$work/time.txt"
grep -aq 'Only Its Last 64 KB Are Shown' "$work/history.out" || { echo "the history visit did not show the history" >&2; exit 1; }
history_rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
echo "peak resident memory with a 200 MB history shown: ${history_rss} kB (target <= 4096 kB)"

# Idle at a prompt: the title's question and the main menu, with the line
# open and no key coming (the splash, which flickers on a timer, aside).
"$work/prepare.sh"
mkfifo "$work/line"
(cd "$door" && exec "$door_bin" -D DOOR.SYS < "$work/line" > /dev/null) &
idle_pid=$!
exec 3> "$work/line"
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$idle_pid/stat"; }
idle() {
  sleep 1
  local before after
  before=$(ticks)
  sleep 5
  after=$(ticks)
  echo "CPU at $1 over 5 s: $((after - before)) ticks of 1/${hz} s (target 0)"
}
idle 'the title question'
printf 'y ' >&3
sleep 1  # past the splash, at "Choice: (CSHQ)?"
idle 'the main menu'
printf 'q\r' >&3
exec 3>&-
wait "$idle_pid" || true
idle_pid=
