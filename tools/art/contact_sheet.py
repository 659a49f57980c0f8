#!/usr/bin/env python3
"""Contact sheets of the generated art, for looking at it: build/art-sheets/*.png.

White pictures (icons, shapes, particles) are tinted ink-2 so they show on paper.
Usage: contact_sheet.py [UI|Galleries|Trophies|all]
"""
import os
import subprocess
import sys
import tempfile

from artlib import ASSETS, PAPER, ROOT, TEAL

OUT = os.path.join(ROOT, "build", "art-sheets")
FONT = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"


def is_white(name):
    return name.startswith(("icon-", "shape-", "particle-"))


def sheet(folder, files, out_name, tile, columns, background=PAPER, tint="#5D5A66"):
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        prepared = []
        for f in files:
            src = os.path.join(ASSETS, folder, f)
            dst = os.path.join(tmp, f)
            if is_white(f):
                colour = TEAL if f.startswith("particle-") else tint
                subprocess.run(["convert", src, "-fill", colour, "-colorize", "100", dst], check=True)
            else:
                subprocess.run(["cp", src, dst], check=True)
            prepared.append(dst)
        cmd = ["montage", "-font", FONT, "-pointsize", "13", "-background", background,
               "-fill", "#272838", "-label", "%t", "-geometry", f"{tile}x{tile}>+12+10",
               "-tile", f"{columns}x"] + prepared + [os.path.join(OUT, out_name)]
        subprocess.run(cmd, check=True)
    print(os.path.join(OUT, out_name))


def main():
    which = sys.argv[1] if len(sys.argv) > 1 else "all"
    if which in ("UI", "all"):
        files = sorted(f for f in os.listdir(os.path.join(ASSETS, "UI")) if f.endswith(".png"))
        sheet("UI", files, "ui.png", 150, 10)
    if which in ("Galleries", "all"):
        files = sorted(f for f in os.listdir(os.path.join(ASSETS, "Galleries")) if f.endswith(".png"))
        sheet("Galleries", files, "galleries.png", 330, 6)
    if which in ("Trophies", "all"):
        files = sorted(f for f in os.listdir(os.path.join(ASSETS, "Trophies")) if f.endswith(".png"))
        sheet("Trophies", files, "trophies.png", 110, 24)


def gallery_previews():
    """Each room as the gallery shows it: three hung paintings and one empty frame."""
    import json
    from artlib import twemoji
    from make_galleries import FRAME, SLOTS, WINDOW
    from artlib import shadow_extent, RAISED
    top, side, _bottom = shadow_extent(RAISED)
    os.makedirs(OUT, exist_ok=True)
    rooms = json.load(open(os.path.join(ASSETS, "Galleries", "ArtGalleryReference.json")))["sprite"]
    woods = ["walnut", "oak", "ink", "gilt"]
    emoji = ["1f98a", "1f33b", "1f344", "1f41f", "1f34e", "1f40c", "1f338", "1f426"]
    outs = []
    with tempfile.TemporaryDirectory() as tmp:
        for i, room in enumerate(rooms):
            cmd = ["convert", "-size", "1080x1300", f"xc:{PAPER}", os.path.join(ASSETS, room),
                   "-geometry", "+48+20", "-composite"]
            for k, (x, y) in enumerate(SLOTS[:3]):
                wood = woods[(i + k) % 4]
                cmd += [os.path.join(ASSETS, "Galleries", f"frame-{wood}.png"), "-geometry",
                        f"+{48 + x - side}+{20 + y - top}", "-composite"]
                pic = os.path.join(tmp, f"p{i}{k}.png")
                subprocess.run(["rsvg-convert", "-w", "220", "-h", "220", "-o", pic,
                                twemoji(emoji[(i * 3 + k) % len(emoji)])], check=True)
                cmd += [pic, "-geometry", f"+{48 + x + WINDOW + 22}+{20 + y + WINDOW + 22}", "-composite"]
            x, y = SLOTS[3]
            cmd += [os.path.join(ASSETS, "Galleries", "frame-empty.png"), "-geometry",
                    f"+{48 + x}+{20 + y}", "-composite"]
            out = os.path.join(tmp, f"room{i}.png")
            subprocess.run(cmd + [out], check=True)
            outs.append(out)
        subprocess.run(["montage", "-background", PAPER, "-geometry", "540x650+8+8", "-tile", "4x"]
                       + outs + [os.path.join(OUT, "gallery-rooms.png")], check=True)
    print(os.path.join(OUT, "gallery-rooms.png"))





def overview():
    """Everything on one sheet: the mock screens, the rooms, the UI pictures, a year of trophies."""
    sheets = [os.path.join(OUT, n) for n in ("previews.png", "gallery-rooms.png", "ui.png")]
    year = os.path.join(OUT, "trophy-year.png")
    files = []
    for m in range(1, 13):
        files.append(os.path.join(ASSETS, "Trophies", f"trophy-2026-{m:02d}-unlocked.png"))
    for m in range(1, 13):
        files.append(os.path.join(ASSETS, "Trophies", f"trophy-2026-{m:02d}-locked.png"))
    subprocess.run(["montage", "-background", PAPER, "-geometry", "160x160+6+6", "-tile", "12x"]
                   + files + [year], check=True)
    subprocess.run(["convert", "-background", "#D8D2C8", "-gravity", "center"]
                   + [x for s in sheets + [year] for x in (s, "-resize", "2000x")]
                   + ["-append", os.path.join(OUT, "overview.png")], check=True)
    print(os.path.join(OUT, "overview.png"))


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "rooms":
        gallery_previews()
    elif len(sys.argv) > 1 and sys.argv[1] == "overview":
        overview()
    else:
        main()
