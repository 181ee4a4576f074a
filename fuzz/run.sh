#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), replays the committed corpus of each, then
# fuzzes every target for a bounded time, all targets at once.
#
#   fuzz/run.sh            replay, then 20 seconds per target
#   fuzz/run.sh 3600       an hour per target
#   fuzz/run.sh 0          replay only
#   FUZZ_JOBS=1 fuzz/run.sh 600   one target after the other
#
# New interesting inputs go to build-fuzz/work/<target>/ (not the committed
# corpus); an input that fails is saved as build-fuzz/work/<target>-crash-*
# and the script ends with status 1. Add such an input to
# fuzz/corpus/<target>/ once its fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-20}
build=build-fuzz  # the fuzz preset's folder (CMakePresets.json)
targets=(config drop_file settings game_record game_scan art dictionary key_decoder fame word_graph league_packet leave_table league_state)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is needed (scripts/deps.sh test)" >&2
  exit 1
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work="$root/$build/work"
mkdir -p "$work"
status=0

# 1. Every committed input once: a fixed fault stays fixed.
for t in "${targets[@]}"; do
  if ! "$root/$build/fuzz/fuzz_$t" -runs=0 -artifact_prefix="$work/$t-replay-" "$root/fuzz/corpus/$t" >"$work/$t-replay.log" 2>&1; then
    echo "fuzz: $t fails on its committed corpus:" >&2
    tail -40 "$work/$t-replay.log" >&2
    status=1
  fi
done
echo "fuzz: corpus replayed for ${#targets[@]} targets"
[ "$status" -ne 0 ] && exit "$status"
[ "$seconds" -eq 0 ] && exit 0

# 2. Fuzz each target for the time given. -timeout reports an input that
# takes over 5 s (a hang) as a failure.
jobs=${FUZZ_JOBS:-${#targets[@]}}
run_one() {
  local t=$1
  mkdir -p "$work/$t"
  "$root/$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/$t-" \
    "$work/$t" "$root/fuzz/corpus/$t" >"$work/$t.log" 2>&1
}
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    if ! wait "${pids[0]}"; then echo "fuzz: $(basename "${names[0]}") FAILED, see $work/${names[0]}.log" >&2; tail -40 "$work/${names[0]}.log" >&2; status=1; fi
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]} FAILED, see $work/${names[$i]}.log" >&2
    tail -40 "$work/${names[$i]}.log" >&2
    status=1
  fi
done
for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $t ${seconds}s, $runs runs"
done
exit "$status"
