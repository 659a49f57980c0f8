#!/usr/bin/env bash
# The game beside the Debian peer (sgt-puzzles' Pattern) under Xvfb, in
# alternating runs of the same script: first window and first drawn frame,
# resident memory, CPU of a drag and of idling. See peer_compare.py.
#   bench/process/peer_compare.sh build/release/nonogram [RUNS]
# Installs what it needs itself (apt-get; sudo when not root): the peer, Xvfb,
# xdotool and xwd. Never the game's own set-up.
set -euo pipefail
BIN=$(realpath "${1:-build/release/nonogram}")
RUNS=${2:-7}
NEED=(sgt-puzzles xvfb xauth xdotool x11-apps python3 mesa-utils libgl1-mesa-dri)
missing=()
for p in "${NEED[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Its own display number and folder, so runs beside each other never share one.
xvfb-run -a -s "-screen 0 1080x1920x24 -br" python3 "$(dirname "$0")/peer_compare.py" "$BIN" "$RUNS"
