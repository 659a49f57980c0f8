#!/usr/bin/env bash
# Partial redraws in the real window under Xvfb, checked against whole
# frames while seeded random play runs (see window_redraw_check.py).
#   bench/process/window_redraw_check.sh build/release/nonogram [ACTIONS] [SEED]
# Needs what peer_compare.sh installs (Xvfb, xdotool); run that once first.
set -euo pipefail
BIN=$(realpath "${1:-build/release/nonogram}")
xvfb-run -a -s "-screen 0 1080x1920x24 -br" python3 "$(dirname "$0")/window_redraw_check.py" "$BIN" "${2:-60}" "${3:-1}"
