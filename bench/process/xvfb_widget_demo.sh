#!/usr/bin/env bash
# Whole-process checks of the real window under Xvfb: time to the first
# drawn frame, a click through xdotool, and idle CPU over 10 s.
#   bench/process/xvfb_widget_demo.sh build/dev/nonogram
# Needs xvfb, xdotool and imagemagick (Debian packages).
set -euo pipefail
BIN=$(realpath "${1:-build/dev/nonogram}")
# A folder of its own for every run: with one fixed folder, a second run
# deleted the first one's data folder (and its log) and rewrote the script
# bash was still reading, which killed the first game within a second or so.
OUT=${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/nonogram-xvfb.XXXXXX")}
mkdir -p "$OUT"
rm -rf "$OUT/data"
cat > "$OUT/inner.sh" <<INNER
set -euo pipefail
"$BIN" --scene WidgetDemo --data-dir "$OUT/data" > "$OUT/game.log" 2>&1 &
PID=\$!
for i in \$(seq 50); do xdotool search --name Nonogram >/dev/null 2>&1 && break; sleep 0.1; done
WIN=\$(xdotool search --name Nonogram | head -1)
sleep 1
import -window root "$OUT/before.png"
# The button's centre: layout (540, 730) of 1080 x 1920, window 540 x 960.
xdotool mousemove --window "\$WIN" 270 595 click 1
sleep 0.5
import -window root "$OUT/after.png"
T0=\$(awk '{print \$14+\$15}' /proc/\$PID/stat)
sleep 10
T1=\$(awk '{print \$14+\$15}' /proc/\$PID/stat)
echo "idle_cpu_percent \$(echo "scale=2; (\$T1-\$T0)*100/\$(getconf CLK_TCK)/10" | bc)"
kill \$PID
wait \$PID || true
INNER
xvfb-run -a -s "-screen 0 1080x1920x24" bash "$OUT/inner.sh"
grep -E "First frame|Window" "$OUT/game.log"
echo "files in $OUT"
