#!/usr/bin/env bash
# Regenerates the UI art, gallery rooms, trophies, sounds and fonts under assets/.
# Needs: python3, rsvg-convert (librsvg2-bin), ImageMagick, the Noto fonts from Debian
# (fonts-noto-core) and npm for the icon and emoji sets. The game's build never runs this.
set -euo pipefail
cd "$(dirname "$0")"
[ -d node_modules/@tabler/icons ] && [ -d node_modules/@twemoji/svg ] || npm ci --no-audit --no-fund
python3 make_ui.py
python3 make_galleries.py
python3 make_trophies.py
python3 make_sounds.py
python3 make_fonts.py
# Contact sheets for a look: build/art-sheets/
python3 contact_sheet.py all
python3 contact_sheet.py rooms
python3 preview.py
python3 contact_sheet.py overview
