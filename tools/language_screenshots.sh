#!/bin/bash
# The eight screens that show most text, headless, in one language:
#   tools/language_screenshots.sh BUILD/nonogram LANG OUT_DIR
# menu, difficulty sheet, a 15 x 15 level, lose popup, completion, gallery,
# calendar and settings, each from an empty data folder on 2026-12-24.
set -euo pipefail
bin=$(realpath "$1"); lang=$2; out=$3
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"; out=$(realpath "$out")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
head='wait 1.1
expect @DailyRewardPopup
tap @DailyRewardPopup/Card/CollectButton
wait 0.8'
printf '%s\nscreenshot 1-menu.png\ntap @Canvas/MainMenu/Screens/Main/PlayButton\nwait 0.8\nscreenshot 2-difficulty.png\n' "$head" > "$work/menu.txt"
printf '%s\nscreenshot 3-level15.png\n' "$head" > "$work/level.txt"
printf '%s\ntap @Canvas/MainMenu/Screens/Main/GalleryTile\nwait 1\nscreenshot 6-gallery.png\n' "$head" > "$work/gallery.txt"
printf '%s\ntap @Canvas/MainMenu/Screens/Main/DailyTile\nwait 1\nscreenshot 7-calendar.png\n' "$head" > "$work/calendar.txt"
printf '%s\ntap @Canvas/MainMenu/Screens/Main/SettingsButton\nwait 0.8\nscreenshot 8-settings.png\n' "$head" > "$work/settings.txt"
sed -n '1,/screenshot lose-3-screen.png/p' "$here/tests/scripts/lose_restart_win.txt" |
  sed '/^screenshot lose-[12]\|^dump/d; s/lose-3-screen.png/4-lose.png/' > "$work/lose.txt"
sed -n '1,/screenshot win-4-complete.png/p' "$here/tests/scripts/win.txt" |
  sed '/^screenshot win-[123]\|^dump/d; s/win-4-complete.png/5-complete.png/' > "$work/win.txt"
run() {
  local data; data=$(mktemp -d -p "$work")
  (cd "$out" && "$bin" --headless --data-dir "$data" --language "$lang" --date 2026-12-24 --scene Game "$@" > /dev/null)
}
run --script "$work/menu.txt"
run --play hard --script "$work/level.txt"
run --play easy --script "$work/lose.txt"
run --play easy --script "$work/win.txt"
run --script "$work/gallery.txt"
run --script "$work/calendar.txt"
run --script "$work/settings.txt"
echo "$out: $(ls "$out" | tr '\n' ' ')"
