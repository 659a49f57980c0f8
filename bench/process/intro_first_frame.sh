#!/usr/bin/env bash
# The game's first frame, headless, from process start: a fresh data folder
# each run (the first start, the intro with its logo), RUNS times; prints
# every run's "First frame drawn N ms after start" and the median. The goal
# is 150 ms or less.
#   bench/process/intro_first_frame.sh build/release/nonogram [RUNS]
set -euo pipefail
BIN=$(realpath "${1:-build/release/nonogram}")
RUNS=${2:-15}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
times=()
for i in $(seq "$RUNS"); do
  "$BIN" --headless --frames 1 --data-dir "$WORK/data-$i" > "$WORK/run.log" 2>&1
  ms=$(sed -n 's/.*First frame drawn \([0-9]*\) ms after start.*/\1/p' "$WORK/run.log")
  grep -q "Loading scene Intro" "$WORK/run.log" || { echo "run $i did not start on the intro" >&2; exit 1; }
  times+=("$ms")
done
echo "first frame (ms): ${times[*]}"
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | sed -n "$(( (RUNS + 1) / 2 ))p")
echo "median: $median ms (goal: 150 ms)"
[ "$median" -le 150 ]
