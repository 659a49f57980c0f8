#!/bin/bash
# Every screenshot the committed scripts take, plus the eight text screens of
# tools/language_screenshots.sh in English, headless on 2026-12-24, each run
# from an empty data folder. For a refactor that must not change a pixel: take
# the set before and after, then compare with `cmp` file by file.
#   tools/house_screenshots.sh BUILD/nonogram OUT_DIR
set -euo pipefail
bin=$(realpath "$1"); out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"; out=$(realpath "$out")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
run() {  # run NAME ARGS...: one run in a fresh data folder, its shots in OUT/NAME
  local name=$1; shift
  local data; data=$(mktemp -d -p "$work")
  mkdir -p "$out/$name"
  (cd "$out/$name" && "$bin" --headless --data-dir "$data" --date 2026-12-24 "$@" > /dev/null 2>&1)
  rm -f "$out/$name"/*.json
}
scripts=$here/tests/scripts
run widget --scene WidgetDemo --script "$scripts/widget_demo.txt"
run onboarding --scene Onboarding --script "$scripts/onboarding.txt"
first=$(mktemp -d -p "$work")
mkdir -p "$out/first"
(cd "$out/first" && "$bin" --headless --data-dir "$first" --date 2026-12-24 --script "$scripts/first_start.txt" > /dev/null 2>&1 &&
  "$bin" --headless --data-dir "$first" --date 2026-12-24 --script "$scripts/second_start.txt" > /dev/null 2>&1)
rm -f "$out/first"/*.json
run win --play easy --script "$scripts/win.txt"
run lose --play easy --script "$scripts/lose_restart_win.txt"
# The advert once its countdown has run out.
{ sed -n '1,/^wait 5$/p' "$scripts/lose_restart_win.txt" | sed '/^screenshot\|^dump/d'; echo 'screenshot advert-earned.png'; } > "$work/advert.txt"
run advert --play easy --script "$work/advert.txt"
run daily --scene Game --script "$scripts/daily_win.txt"
run event --scene Game --script "$scripts/event_win.txt"
"$here/tools/language_screenshots.sh" "$bin" en "$out/text" > /dev/null
echo "$out: $(find "$out" -name '*.png' | wc -l) screenshots"
