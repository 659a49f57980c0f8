#!/usr/bin/env python3
"""Gallery rooms and painting frames.

Writes assets/Galleries/room-*.png (the room backgrounds, in the order of their background
index), frame-*.png (frames with and without a painting), ArtGalleryReference.json and
README.md. Everything is drawn here; no outside art.
"""
import json
import os

from artlib import ASSETS, RAISED, SURFACE, render, shadow_extent, shadow_filter, svg_doc, write_text

OUT = os.path.join(ASSETS, "Galleries")
W, H = 984, 1160  # the room card of the gallery screen
RADIUS = 48
# Where the four frames hang (outer box of the frame, room pixels, y down).
FRAME = 360
SLOTS = [(90, 111), (534, 111), (90, 562), (534, 562)]
RAIL_Y = 1004  # top of the chair rail; the wall above it is free for the frames

rows = []


def lighten(hex_colour, amount):
    """Mix a colour with white (amount > 0) or with black (amount < 0)."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if amount >= 0:
        r, g, b = (round(c + (255 - c) * amount) for c in (r, g, b))
    else:
        r, g, b = (round(c * (1 + amount)) for c in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


# ---------------------------------------------------------------- wall patterns

def stripes(colour, width=48, opacity=0.5):
    """Soft wallpaper stripes: wide bands of a near colour."""
    out = []
    for x in range(0, W, width * 2):
        out.append(f'<rect x="{x}" y="0" width="{width}" height="{RAIL_Y}" fill="{colour}" '
                   f'opacity="{opacity}"/>')
    return "".join(out)


def pinstripes(colour, step=36, opacity=0.55):
    return "".join(f'<rect x="{x}" y="0" width="3" height="{RAIL_Y}" fill="{colour}" '
                   f'opacity="{opacity}"/>' for x in range(step // 2, W, step))


def lattice(colour, step=82, opacity=0.5):
    """A quiet diamond trellis."""
    d = []
    for i in range(-20, 20):
        x0 = i * step
        d.append(f"M{x0} 0L{x0 + RAIL_Y} {RAIL_Y}M{x0 + RAIL_Y} 0L{x0} {RAIL_Y}")
    dots = []
    for j in range(0, RAIL_Y // (step // 2) + 2):
        for i in range(0, W // step + 2):
            x = i * step + (step / 2 if j % 2 else 0)
            y = j * step / 2
            dots.append(f'<circle cx="{x}" cy="{y}" r="4.5" fill="{colour}"/>')
    return (f'<g opacity="{opacity}"><path d="{"".join(d)}" stroke="{colour}" stroke-width="2" '
            f'fill="none"/>{"".join(dots)}</g>')


def mouldings(light, dark):
    """Raised panel mouldings behind each pair of frames."""
    out = []
    for y in (83, 534):
        for x in (62, 506):
            w, h = 416, 416
            out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="none" '
                       f'stroke="{dark}" stroke-width="6" opacity="0.45" transform="translate(2 3)"/>')
            out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="none" '
                       f'stroke="{light}" stroke-width="4" opacity="0.8"/>')
    return "".join(out)


def slats(colour, groove, step=41):
    out = [f'<rect x="0" y="0" width="{W}" height="{RAIL_Y}" fill="{colour}"/>']
    for x in range(0, W + step, step):
        out.append(f'<rect x="{x}" y="0" width="4" height="{RAIL_Y}" fill="{groove}" opacity="0.55"/>')
        out.append(f'<rect x="{x + 4}" y="0" width="3" height="{RAIL_Y}" fill="#FFFFFF" opacity="0.18"/>')
    return "".join(out)


def tiles(colour, line, y0, y1, size=52):
    out = [f'<rect x="0" y="{y0}" width="{W}" height="{y1 - y0}" fill="{colour}"/>']
    d = "".join(f"M{x} {y0}V{y1}" for x in range(0, W + size, size))
    d += "".join(f"M0 {y}H{W}" for y in range(y0, y1 + 1, size))
    out.append(f'<path d="{d}" stroke="{line}" stroke-width="3" fill="none" opacity="0.7"/>')
    return "".join(out)


# ---------------------------------------------------------------- floors

def floor_boards(top, colour, seam, y0=1112):
    """Planks seen edge-on: a band with a light front edge and staggered joints."""
    out = [f'<rect x="0" y="{y0}" width="{W}" height="{H - y0}" fill="{colour}"/>',
           f'<rect x="0" y="{y0}" width="{W}" height="6" fill="{top}"/>']
    for i, x in enumerate(range(70, W, 230)):
        yy = y0 + 6 + (i % 2) * 20
        out.append(f'<rect x="{x}" y="{yy}" width="3" height="22" fill="{seam}" opacity="0.5"/>')
    out.append(f'<rect x="0" y="{y0 + 26}" width="{W}" height="2" fill="{seam}" opacity="0.35"/>')
    return "".join(out)


def herringbone(colour, seam, y0=1112):
    out = [f'<rect x="0" y="{y0}" width="{W}" height="{H - y0}" fill="{colour}"/>']
    d = []
    for x in range(-40, W + 40, 24):
        d.append(f"M{x} {H}l24 -{H - y0}" if (x // 24) % 2 else f"M{x} {y0}l24 {H - y0}")
    out.append(f'<path d="{"".join(d)}" stroke="{seam}" stroke-width="2" opacity="0.3" fill="none"/>')
    out.append(f'<rect x="0" y="{y0}" width="{W}" height="5" fill="#FFFFFF" opacity="0.25"/>')
    return "".join(out)


def stone(colour, seam, y0=1112):
    out = [f'<rect x="0" y="{y0}" width="{W}" height="{H - y0}" fill="{colour}"/>']
    d = "".join(f"M{x} {y0}V{H}" for x in range(110, W, 196))
    out.append(f'<path d="{d}" stroke="{seam}" stroke-width="3" opacity="0.5" fill="none"/>')
    out.append(f'<rect x="0" y="{y0}" width="{W}" height="5" fill="#FFFFFF" opacity="0.3"/>')
    return "".join(out)


# ---------------------------------------------------------------- rooms

def light_pools(strength):
    """Soft light from above each column of frames, and a general glow at the top."""
    return (f'<rect x="0" y="0" width="{W}" height="{RAIL_Y}" fill="url(#topglow)" opacity="{strength}"/>'
            f'<ellipse cx="270" cy="0" rx="210" ry="600" fill="url(#pool)" opacity="{strength}"/>'
            f'<ellipse cx="714" cy="0" rx="210" ry="600" fill="url(#pool)" opacity="{strength}"/>')


def room_svg(wall, wall_low, pattern, rail, wainscot, wainscot_detail, floor, glow=0.8):
    defs = (f'<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{lighten(wall, 0.06)}"/>'
            f'<stop offset="1" stop-color="{wall_low}"/></linearGradient>'
            '<radialGradient id="pool" cx="0.5" cy="0" r="0.5">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.5"/>'
            '<stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0.14"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>'
            '<linearGradient id="topglow" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.35"/>'
            '<stop offset="0.35" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>'
            '<linearGradient id="shade" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#000000" stop-opacity="0.10"/>'
            '<stop offset="1" stop-color="#000000" stop-opacity="0"/></linearGradient>'
            f'<clipPath id="card"><rect width="{W}" height="{H}" rx="{RADIUS}"/></clipPath>')
    rail_h = 14
    body = [f'<rect width="{W}" height="{RAIL_Y}" fill="url(#wall)"/>', pattern, light_pools(glow),
            # wainscot below the rail, with a soft shadow under the rail
            f'<rect x="0" y="{RAIL_Y}" width="{W}" height="{1112 - RAIL_Y}" fill="{wainscot}"/>',
            wainscot_detail,
            f'<rect x="0" y="{RAIL_Y + rail_h}" width="{W}" height="16" fill="url(#shade)"/>',
            f'<rect x="0" y="{RAIL_Y}" width="{W}" height="{rail_h}" fill="{rail}"/>',
            f'<rect x="0" y="{RAIL_Y}" width="{W}" height="3" fill="#FFFFFF" opacity="0.5"/>',
            f'<rect x="0" y="{RAIL_Y + rail_h - 2}" width="{W}" height="2" fill="#000000" opacity="0.08"/>',
            floor,
            # a touch of shade where the wall meets the floor
            f'<rect x="0" y="1112" width="{W}" height="10" fill="url(#shade)"/>']
    return svg_doc(W, H, f'<g clip-path="url(#card)">{"".join(body)}</g>', defs)


def wainscot_panels(light, dark, y0=RAIL_Y + 30, y1=1090):
    out = []
    count, margin, gap = 6, 22, 18
    width = (W - 2 * margin - (count - 1) * gap) / count
    for i in range(count):
        x = margin + i * (width + gap)
        out.append(f'<rect x="{x}" y="{y0}" width="{width}" height="{y1 - y0}" rx="4" fill="none" '
                   f'stroke="{dark}" stroke-width="4" opacity="0.35" transform="translate(1 2)"/>')
        out.append(f'<rect x="{x}" y="{y0}" width="{width}" height="{y1 - y0}" rx="4" fill="none" '
                   f'stroke="{light}" stroke-width="3" opacity="0.6"/>')
    return "".join(out)


ROOMS = [
    ("sage", "Sage green plaster, white chair rail, oak floor (the first room)",
     dict(wall="#CDD7C8", wall_low="#C3CEBC", pattern="", rail="#F1F2EA",
          wainscot="#AAB7A2", wainscot_detail="",
          floor=floor_boards("#A58A69", "#8E7457", "#6E5842"))),
    ("blush", "Blush wallpaper in soft stripes, panelled wainscot, walnut floor",
     dict(wall="#EBD6CC", wall_low="#E2CABF", pattern=stripes("#E0C6BA", 46, 0.6),
          rail="#F7EEE8", wainscot="#CFA99A", wainscot_detail=wainscot_panels("#E3C3B6", "#9D7769"),
          floor=floor_boards("#7A5B45", "#664A37", "#4A3426"))),
    ("blue", "Dusty blue with raised panel mouldings, white rail, grey-oak floor",
     dict(wall="#C3CFD7", wall_low="#B7C4CD", pattern=mouldings("#DDE6EC", "#8FA0AC"),
          rail="#F3F5F6", wainscot="#9FB0BC", wainscot_detail="",
          floor=floor_boards("#ABA194", "#958A7C", "#6F665B"))),
    ("ochre", "Warm ochre with a quiet trellis, herringbone parquet",
     dict(wall="#E8D7B0", wall_low="#DFCCA2", pattern=lattice("#D5BF8D", 82, 0.55),
          rail="#F6EEDC", wainscot="#C9AE78", wainscot_detail=wainscot_panels("#DCC495", "#9A8050"),
          floor=herringbone("#A5805A", "#6E5236"))),
    ("terracotta", "Lime-washed terracotta above cream tiles, stone floor",
     dict(wall="#DDB3A0", wall_low="#D3A692", pattern="", rail="#EFE3D6",
          wainscot="#EDE3D3", wainscot_detail=tiles("#EDE3D3", "#D4C6B1", RAIL_Y + 14, 1112),
          floor=stone("#B6AA99", "#8C806F"))),
    ("lavender", "Lavender grey with pinstripes, plum wainscot, walnut floor",
     dict(wall="#D3CEDC", wall_low="#C9C3D3", pattern=pinstripes("#C0B8CE", 36, 0.6),
          rail="#F2F0F5", wainscot="#8E7D93", wainscot_detail=wainscot_panels("#A797AB", "#5F5064"),
          floor=floor_boards("#6F5443", "#5C4434", "#3F2D22"))),
    ("evening", "Deep sea-green evening gallery with warm light, dark oak floor",
     dict(wall="#87A39D", wall_low="#7A9690", pattern="", rail="#D9DED4",
          wainscot="#5F7A75", wainscot_detail=wainscot_panels("#74908A", "#3E5450"),
          floor=floor_boards("#6B5140", "#584232", "#3A2A1F"), glow=1.0)),
    ("birch", "Pale birch slats, like a quiet studio, stone floor",
     dict(wall="#E6DAC6", wall_low="#DDD0B9",
          pattern=slats("#E3D6C1", "#C8B89E"), rail="#F4EEE3",
          wainscot="#CDBFA7", wainscot_detail="",
          floor=stone("#C7BFB2", "#9D9486"))),
]


# ---------------------------------------------------------------- frames

WOODS = [
    ("walnut", "#6A4E3B", "#4E392B", "walnut"),
    ("oak", "#C8A273", "#AD875A", "light oak"),
    ("ink", "#35364A", "#24253A", "ink black"),
    ("gilt", "#D2AE62", "#A9843C", "soft gilt"),
]
BORDER = 20  # wood width
WINDOW = 48  # the painting window's inset from the frame's outer edge
FRAME_RADIUS = 6


def frame_svg(light, dark):
    top, side, bottom = shadow_extent(RAISED)
    w, h = FRAME + 2 * side, FRAME + top + bottom
    x0, y0 = side, top
    defs = (shadow_filter("sh", RAISED) +
            f'<linearGradient id="wood" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/>'
            '</linearGradient>')
    s = FRAME
    body = [f'<g filter="url(#sh)"><rect x="{x0}" y="{y0}" width="{s}" height="{s}" '
            f'rx="{FRAME_RADIUS}" fill="url(#wood)"/></g>',
            # a light edge on the top and left of the wood, a dark one inside
            f'<rect x="{x0 + 1.5}" y="{y0 + 1.5}" width="{s - 3}" height="{s - 3}" rx="{FRAME_RADIUS - 1}" '
            'fill="none" stroke="#FFFFFF" stroke-opacity="0.16" stroke-width="3"/>',
            f'<rect x="{x0 + BORDER}" y="{y0 + BORDER}" width="{s - 2 * BORDER}" '
            f'height="{s - 2 * BORDER}" fill="{SURFACE}"/>',
            f'<rect x="{x0 + BORDER}" y="{y0 + BORDER}" width="{s - 2 * BORDER}" height="5" '
            'fill="#000000" opacity="0.07"/>',
            f'<rect x="{x0 + BORDER}" y="{y0 + BORDER}" width="4" height="{s - 2 * BORDER}" '
            'fill="#000000" opacity="0.05"/>',
            # the painting window with its thin line
            f'<rect x="{x0 + WINDOW}" y="{y0 + WINDOW}" width="{s - 2 * WINDOW}" '
            f'height="{s - 2 * WINDOW}" fill="#F7F3EC" stroke="#E4DED3" stroke-width="2"/>']
    return svg_doc(w, h, "".join(body), defs), (x0, y0, w, h)


def empty_frame_svg():
    s = FRAME
    body = (f'<rect x="2" y="2" width="{s - 4}" height="{s - 4}" rx="10" fill="#FFFFFF" '
            'fill-opacity="0.22" stroke="#3C3A33" stroke-opacity="0.32" stroke-width="4" '
            'stroke-dasharray="12 10" stroke-linecap="round"/>')
    return svg_doc(s, s, body)


def make():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".png"):
            os.unlink(os.path.join(OUT, f))
    sprites = []
    for i, (name, desc, spec) in enumerate(ROOMS):
        file = f"room-{i}-{name}.png"
        render(room_svg(**spec), os.path.join(OUT, file))
        rows.append((file, f"{W} x {H}", f"background index {i}: {desc}"))
        sprites.append(f"Galleries/{file}")
    for name, light, dark, desc in WOODS:
        svg, (x0, y0, w, h) = frame_svg(light, dark)
        file = f"frame-{name}.png"
        render(svg, os.path.join(OUT, file))
        rows.append((file, f"{w} x {h}",
                     f"frame with a painting, {desc}: frame box {FRAME} x {FRAME} at {x0},{y0}; "
                     f"painting window {FRAME - 2 * WINDOW} x {FRAME - 2 * WINDOW} at "
                     f"{x0 + WINDOW},{y0 + WINDOW}"))
    render(empty_frame_svg(), os.path.join(OUT, "frame-empty.png"))
    rows.append(("frame-empty.png", f"{FRAME} x {FRAME}",
                 "empty frame: dashed outline on a light veil; put the plus icon and the label on it"))
    write_text(os.path.join(OUT, "ArtGalleryReference.json"),
               json.dumps({"sprite": sprites}, indent=2) + "\n")
    write_readme()
    print(f"Galleries: {len(rows)} pictures")


def write_readme():
    lines = [
        "# Gallery rooms and frames",
        "",
        "Made by `tools/art/make_galleries.py` (run `tools/art/make_all.sh`); do not edit by hand.",
        "",
        "`ArtGalleryReference.json` is the gallery backgrounds asset: `sprite` lists the room",
        "pictures by path under assets/, entry i being the background of background index i.",
        "New rooms cycle through them in this order.",
        "",
        f"Rooms are {W} x {H} cards with {RADIUS} px round corners (transparent outside), drawn",
        "for the gallery page: 48 px from the screen sides. The wall above the chair rail",
        f"(y 0 to {RAIL_Y}) is free; the four frames hang with their {FRAME} px boxes at",
        ", ".join(f"({x}, {y})" for x, y in SLOTS) + " (top-left corners, y down), where each",
        "room's light falls.",
        "",
        "Frames: the frame picture is drawn under the painting. `frame-*` with a painting carry",
        "their raised shadow inside the picture; `frame-empty.png` is the frame box alone.",
        "",
        "| File | Size | What it is |",
        "|---|---|---|",
    ]
    for file, size, notes in rows:
        lines.append(f"| `{file}` | {size} | {notes} |")
    lines += ["| `ArtGalleryReference.json` | | the backgrounds asset (list of room pictures) |", ""]
    write_text(os.path.join(OUT, "README.md"), "\n".join(lines))


if __name__ == "__main__":
    make()
