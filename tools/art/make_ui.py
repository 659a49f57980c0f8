#!/usr/bin/env python3
"""UI art: icons, marks, coins, hearts, switches, panels and buttons (nine-slice).

Writes assets/UI/*.png and assets/UI/README.md. Icons come from Tabler Icons (MIT) on their
24-unit grid with 2-unit round strokes; everything else is drawn here.
"""
import math
import os
import re

from artlib import (ASSETS, CROSS, DISABLED, FLOATING, GOLD, GOLD_DARK, GOLD_TINT, INK, LINE,
                    PAPER, PAPER_2, PRIMARY, RAISED, RED, RED_TINT, RULE, SURFACE, TEAL, WHITE,
                    inner_svg, render, rounded_rect, shadow_extent, shadow_filter, svg_doc,
                    tabler, write_text)

OUT = os.path.join(ASSETS, "UI")
ICON_SIZE = 96  # 4 px per grid unit; draw at 60-84
CENTRE = 8  # stretchable middle of a nine-slice picture

rows = []  # (file, size, nine-slice borders or "", notes) for the README


def add_row(name, w, h, borders, notes):
    rows.append((name, f"{w} x {h}", borders, notes))


# ---------------------------------------------------------------- icons (white, tinted in use)

ICONS = [
    ("settings", "settings", False, "settings (gear)"),
    ("home", "home", False, "home / menu"),
    ("back", "chevron-left", False, "back; mirror in right-to-left"),
    ("forward", "chevron-right", False, "next page; mirror in right-to-left"),
    ("close", "x", False, "close a popup or the calendar"),
    ("play", "player-play", True, "play (filled); never mirrored"),
    ("plus", "plus", False, "add: buy coins, new room, empty frame"),
    ("check", "check", False, "done / solved; never mirrored"),
    ("lock", "lock", False, "locked event or month"),
    ("hint", "bulb", False, "hint (light bulb)"),
    ("fullscreen", "maximize", False, "enter full screen"),
    ("fullscreen-exit", "minimize", False, "leave full screen"),
    ("gallery", "photo", False, "gallery"),
    ("calendar", "calendar-star", False, "daily challenge calendar"),
    ("trophy", "trophy", False, "trophies"),
    ("star", "star", False, "star, outline"),
    ("star-filled", "star", True, "star, filled (active)"),
    ("heart", "heart", True, "heart, filled"),
    ("heart-outline", "heart", False, "heart, outline"),
    ("sound", "volume", False, "sound setting"),
    ("sound-off", "volume-off", False, "sound muted"),
    ("vibration", "device-mobile-vibration", False, "vibration setting"),
    ("bell", "bell", False, "notifications setting"),
    ("privacy", "shield-check", False, "privacy policy"),
    ("terms", "file-text", False, "terms of service"),
    ("external", "external-link", False, "opens the browser"),
    ("restart", "rotate", False, "restart the level"),
    ("help", "help-circle", False, "how to play"),
    ("mode-cross", "x", False, "cross mode of the fill/cross switch"),
]

# Icons that Tabler does not have in the shape the mock-ups use, on the same grid.
CUSTOM_ICONS = {
    # A rewarded video: a screen with a play triangle (the triangle is filled).
    "video": ('<rect x="3" y="5" width="18" height="14" rx="3" fill="none" stroke="#FFFFFF" '
              'stroke-width="2" stroke-linejoin="round"/>'
              '<path d="M10.2 9.2v5.6l4.8 -2.8z" fill="#FFFFFF" stroke="#FFFFFF" '
              'stroke-width="1.2" stroke-linejoin="round"/>', "rewarded video; never mirrored"),
    # Fill mode of the fill/cross switch: the filled square of the board, in small.
    "mode-square": ('<rect x="5" y="5" width="14" height="14" rx="2.4" fill="#FFFFFF"/>',
                    "fill mode of the fill/cross switch (filled)"),
}


def icon_svg(source, filled):
    body = inner_svg(tabler(source, filled), 0, 0, ICON_SIZE,
                     replace={"currentColor": WHITE})
    return svg_doc(ICON_SIZE, ICON_SIZE, body)


def make_icons():
    for name, source, filled, notes in ICONS:
        render(icon_svg(source, filled), os.path.join(OUT, f"icon-{name}.png"))
        add_row(f"icon-{name}.png", ICON_SIZE, ICON_SIZE, "", f"{notes}; white, tint it")
    for name, (body, notes) in CUSTOM_ICONS.items():
        svg = svg_doc(ICON_SIZE, ICON_SIZE, f'<g transform="scale(4)">{body}</g>')
        render(svg, os.path.join(OUT, f"icon-{name}.png"))
        add_row(f"icon-{name}.png", ICON_SIZE, ICON_SIZE, "", f"{notes}; white, tint it")


# ---------------------------------------------------------------- full-colour pictures

HEART = ("M6.979 3.074a6 6 0 0 1 4.988 1.425l.037 .033l.034 -.03a6 6 0 0 1 4.733 -1.44l.246 .036"
         "a6 6 0 0 1 3.364 10.008l-.18 .185l-.048 .041l-7.45 7.379a1 1 0 0 1 -1.313 .082l-.094 -.082"
         "l-7.493 -7.422a6 6 0 0 1 3.176 -10.215z")
HEART_OUTLINE = "M19.5 12.572l-7.5 7.428l-7.5 -7.428a5 5 0 1 1 7.5 -6.566a5 5 0 1 1 7.5 6.572"


def star_path(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        pts.append(f"{cx + r * math.cos(a):.2f} {cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def make_colour_art():
    size = 96
    # Hearts: full (red), lost (outline in the disabled colour), broken (lose popup).
    render(svg_doc(size, size, f'<g transform="scale(4)"><path d="{HEART}" fill="{RED}"/></g>'),
           os.path.join(OUT, "heart-full.png"))
    add_row("heart-full.png", size, size, "", "a life left (red)")
    render(svg_doc(size, size, f'<g transform="scale(4)"><path d="{HEART_OUTLINE}" fill="none" '
                               f'stroke="{DISABLED}" stroke-width="1.8" stroke-linejoin="round" '
                               'stroke-linecap="round"/></g>'),
           os.path.join(OUT, "heart-empty.png"))
    add_row("heart-empty.png", size, size, "", "a lost life (outline, disabled colour)")
    big = 192
    crack = "M12.6 6.2l-2.3 4.3l3.2 1.4l-2.2 4.8"
    render(svg_doc(big, big, f'<g transform="scale(8)"><path d="{HEART}" fill="{RED}"/>'
                             f'<path d="{crack}" fill="none" stroke="{WHITE}" stroke-width="1.3" '
                             'stroke-linecap="round" stroke-linejoin="round"/></g>'),
           os.path.join(OUT, "heart-broken.png"))
    add_row("heart-broken.png", big, big, "", "out of lives (lose popup, on a red-tint disc)")

    # Coin: gold disc, dark-gold rim, lighter inner face, dark diamond.
    c = 128
    coin = (f'<defs><radialGradient id="face" cx="0.38" cy="0.32" r="0.75">'
            f'<stop offset="0" stop-color="#F2C45E"/><stop offset="1" stop-color="{GOLD}"/>'
            '</radialGradient></defs>'
            f'<circle cx="64" cy="64" r="62" fill="{GOLD_DARK}"/>'
            f'<circle cx="64" cy="64" r="56" fill="{GOLD}"/>'
            f'<circle cx="64" cy="64" r="49" fill="url(#face)"/>'
            f'<circle cx="64" cy="64" r="49" fill="none" stroke="#C98E22" stroke-width="2" '
            'stroke-opacity="0.55"/>'
            f'<rect x="46" y="46" width="36" height="36" rx="5" fill="{GOLD_DARK}" '
            'transform="rotate(45 64 64)"/>')
    render(svg_doc(c, c, coin), os.path.join(OUT, "coin.png"))
    add_row("coin.png", c, c, "", "coin (gold, dark-gold rim and diamond); draw at 48-72")

    # Gold star of a starred day, and its quiet grey twin.
    s = 96
    star = star_path(48, 51, 40, 17.5)
    render(svg_doc(s, s, f'<path d="{star}" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4" '
                         'stroke-linejoin="round"/>'), os.path.join(OUT, "star-gold.png"))
    add_row("star-gold.png", s, s, "", "won star (gold, dark-gold outline)")
    render(svg_doc(s, s, f'<path d="{star}" fill="{PAPER_2}" stroke="{DISABLED}" stroke-width="4" '
                         'stroke-linejoin="round"/>'), os.path.join(OUT, "star-empty.png"))
    add_row("star-empty.png", s, s, "", "star not won yet (paper-2, disabled outline)")

    # The logo: an N drawn in board squares on a surface tile, one square in teal.
    L = 256
    cells = [(0, r) for r in range(5)] + [(4, r) for r in range(5)] + [(1, 1), (3, 3)]
    pad, step, sq = 34, 39, 33
    body = [rounded_rect(8, 8, 240, 240, 58, SURFACE)]
    for x, y in cells:
        body.append(rounded_rect(pad + x * step, pad + y * step, sq, sq, 5, INK))
    body.append(rounded_rect(pad + 2 * step, pad + 2 * step, sq, sq, 5, TEAL))
    logo_filter = shadow_filter("sh", [(2, 6, "#46341E", 0.10)])
    render(svg_doc(L, L, f'<g filter="url(#sh)">{body[0]}</g>' + "".join(body[1:]), logo_filter),
           os.path.join(OUT, "logo.png"))
    add_row("logo.png", L, L, "", "game logo: an N of board squares on a surface tile")


# ---------------------------------------------------------------- board marks

def make_board_marks():
    cell = 128
    inset = round(cell * 0.06)
    radius = cell * 0.10
    tile = rounded_rect(inset, inset, cell - 2 * inset, cell - 2 * inset, radius, INK)
    render(svg_doc(cell, cell, tile), os.path.join(OUT, "board-square.png"))
    add_row("board-square.png", cell, cell, "", "filled square: ink tile inset 6 %, radius 10 %")
    wrong = rounded_rect(inset, inset, cell - 2 * inset, cell - 2 * inset, radius, RED)
    render(svg_doc(cell, cell, wrong), os.path.join(OUT, "board-square-wrong.png"))
    add_row("board-square-wrong.png", cell, cell, "", "wrong fill: red tile (fades to the true state)")

    def cross(colour):
        half = cell * 0.19  # the X spans 38 % of the cell, as on the board mock-up
        c = cell / 2
        w = cell * 0.085
        return (f'<path d="M{c - half} {c - half}L{c + half} {c + half}M{c + half} {c - half}'
                f'L{c - half} {c + half}" stroke="{colour}" stroke-width="{w}" '
                'stroke-linecap="round" fill="none"/>')
    render(svg_doc(cell, cell, cross(CROSS)), os.path.join(OUT, "board-cross.png"))
    add_row("board-cross.png", cell, cell, "", "cross mark: two round strokes, 8.5 % thick, cross colour")
    render(svg_doc(cell, cell, f'<rect width="{cell}" height="{cell}" fill="{RED_TINT}"/>' + cross(RED)),
           os.path.join(OUT, "board-cross-wrong.png"))
    add_row("board-cross-wrong.png", cell, cell, "", "wrong cross: red X on the red-tint wash (full cell)")


# ---------------------------------------------------------------- nine-slices

def nine_slice(name, radius, fill, shadows=(), stroke=None, top_only=False, pill=False, notes=""):
    """A rounded rectangle with its shadow, cut so that its middle row and column stretch.

    Each border covers the shadow, the corner and the reach of the shadow's blur, so that
    the stretched middle looks like a larger drawing would. A pill (buttons, chips) is drawn
    exactly 2 x radius tall with a 2 px middle row, so it can be used at that height and
    still grow taller for a label on two lines.
    """
    shadows = list(shadows)
    top, side, bottom = shadow_extent(shadows) if shadows else (0, 0, 0)
    reach = max((b for _dy, b, _c, _o in shadows), default=0)  # two deviations of the blur
    margin = reach + 1 if shadows else 0
    bl = side + radius + margin
    if top_only:
        bt, bb, middle = top + radius + margin, 2, CENTRE
    elif pill:
        bt, bb, middle = top + radius, bottom + radius, 2
    else:
        bt, bb, middle = top + radius + margin, bottom + radius + margin, CENTRE
    w = 2 * bl + CENTRE
    h = bt + middle + bb
    sx, sy = side, top
    sw = w - 2 * side
    sh = (h - top + 4 * radius) if top_only else (h - top - bottom)
    stroke_attr = ""
    if stroke:
        colour, width = stroke
        stroke_attr = f'stroke="{colour}" stroke-width="{width}"'
        sx, sy, sw, sh = sx + width / 2, sy + width / 2, sw - width, sh - width
    shape = rounded_rect(sx, sy, sw, sh, radius, fill, stroke_attr)
    defs = shadow_filter("sh", shadows) if shadows else ""
    body = f'<g filter="url(#sh)">{shape}</g>' if shadows else shape
    render(svg_doc(w, h, body, defs), os.path.join(OUT, name + ".png"))
    min_w, min_h = w - 2 * side - CENTRE, h - top - (0 if top_only else bottom) - middle
    extra = f"; smallest shape {min_w} x {min_h}"
    if shadows:
        extra += f"; shape inset {side},{top},{side},{0 if top_only else bottom}"
    add_row(name + ".png", w, h, f"{bl},{bt},{bl},{bb}", f"{notes}; radius {radius}{extra}")


def make_panels():
    nine_slice("panel-card", 48, SURFACE, RAISED, notes="card (menu tiles, settings groups, levels)")
    nine_slice("panel-popup", 56, SURFACE, FLOATING, notes="popup card, floating shadow")
    nine_slice("panel-sheet", 64, PAPER, FLOATING, top_only=True,
               notes="bottom sheet: top corners round, bottom edge square")
    nine_slice("panel-inset", 36, "#F1ECE3", notes="quiet inner panel (trophy row of the calendar)")
    nine_slice("panel-clues", 24, SURFACE, notes="clue band behind row or column clues")
    nine_slice("button-primary", 76, TEAL, PRIMARY, pill=True, notes="primary button (teal), 152 tall")
    nine_slice("button-primary-large", 88, TEAL, PRIMARY, pill=True, notes="Play button (teal), 176 tall")
    nine_slice("button-secondary", 76, SURFACE, RAISED, stroke=("#E6DFD3", 3), pill=True,
               notes="secondary button (surface, line edge), 152 tall")
    nine_slice("button-secondary-large", 88, SURFACE, RAISED, stroke=("#E6DFD3", 3), pill=True,
               notes="secondary button, 176 tall")
    nine_slice("chip", 42, PAPER_2, pill=True, notes="chip (difficulty, hint on), 84 tall")
    nine_slice("chip-gold", 48, GOLD_TINT, stroke=("#EFD9A6", 3), pill=True,
               notes="price or reward chip (gold-tint), 96 tall")
    nine_slice("chip-gold-small", 30, GOLD_TINT, stroke=("#EFD9A6", 3), pill=True,
               notes="small gold-tint chip (days left, rewards in a row), 60 tall")
    nine_slice("switch-mode-track", 84, PAPER_2, pill=True, notes="fill/cross switch track, 168 tall")
    nine_slice("switch-mode-knob", 72, SURFACE, RAISED, pill=True, notes="fill/cross switch knob, 144 tall")
    nine_slice("progress-track", 12, PAPER_2, pill=True, notes="progress bar track, 24 tall")
    nine_slice("progress-fill", 12, GOLD, pill=True, notes="progress bar fill (month stars), 24 tall")
    # Board outline: the 4 px rule round the grid, and the gold ring of the hint.
    board_border()
    hint_ring()
    # Plain white shapes to tint: dots, handles, tiles, discs.
    for r in (6, 12, 24, 30, 36, 48):
        nine_slice(f"shape-rounded-{r}", r, WHITE, notes="white rounded rectangle to tint")


def board_border():
    r, t = 16, 4
    b = r + t + 2
    w = 2 * b + CENTRE
    ring = (f'<rect x="{t / 2}" y="{t / 2}" width="{w - t}" height="{w - t}" rx="{r - t / 2}" '
            f'fill="none" stroke="{RULE}" stroke-width="{t}"/>')
    render(svg_doc(w, w, ring), os.path.join(OUT, "board-border.png"))
    add_row("board-border.png", w, w, f"{b},{b},{b},{b}",
            "4 px rule round the grid, radius 16; middle transparent")


def hint_ring():
    r, t, glow = 22, 6, 18
    b = glow + r + t + glow
    w = 2 * b + CENTRE
    o = glow + t / 2
    defs = ('<filter id="g" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{glow / 2.5}"/></filter>')
    ring = (f'<rect x="{o}" y="{o}" width="{w - 2 * o}" height="{w - 2 * o}" rx="{r}" fill="none" '
            f'stroke="{GOLD}" stroke-width="{t}"/>')
    halo = ring.replace(f'stroke-width="{t}"', f'stroke-width="{t * 2.2}"')
    body = f'<g filter="url(#g)" opacity="0.45">{halo}</g>{ring}'
    render(svg_doc(w, w, body, defs), os.path.join(OUT, "hint-ring.png"))
    add_row("hint-ring.png", w, w, f"{b},{b},{b},{b}",
            f"hint on: 6 px gold ring with glow, radius {r}; ring centre line {o} px in from the edge")


# ---------------------------------------------------------------- round buttons and badges

def disc(name, diameter, fill, shadows=(), stroke=None, content="", icon=None, notes=""):
    shadows = list(shadows)
    top, side, bottom = shadow_extent(shadows) if shadows else (0, 0, 0)
    w = diameter + 2 * side
    h = diameter + top + bottom
    cx, cy, r = side + diameter / 2, top + diameter / 2, diameter / 2
    stroke_attr = ""
    if stroke:
        colour, width = stroke
        stroke_attr = f'stroke="{colour}" stroke-width="{width}"'
        r -= width / 2
    circle = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" {stroke_attr}/>'
    defs = shadow_filter("sh", shadows) if shadows else ""
    body = (f'<g filter="url(#sh)">{circle}</g>' if shadows else circle)
    if content:
        body += content.format(cx=cx, cy=cy, x=side, y=top, d=diameter)
    if icon:
        source, colour, size = icon
        body += icon_at(source, False, colour, cx - size / 2, cy - size / 2, size)
    render(svg_doc(w, h, body, defs), os.path.join(OUT, name + ".png"))
    where = f"; shape inset {side},{top},{side},{bottom}" if shadows else ""
    add_row(name + ".png", w, h, "", f"{notes}; diameter {diameter}{where}")


def icon_at(source, filled, colour, x, y, size):
    return inner_svg(tabler(source, filled), x, y, size, replace={"currentColor": colour})


def make_discs():
    disc("button-round", 132, SURFACE, RAISED, notes="round button (settings, back, home)")
    disc("button-round-large", 168, SURFACE, RAISED, notes="game control (hint, full screen)")
    hint_glow = [(0, 36, GOLD, 0.45), (14, 30, GOLD_DARK, 0.18)]
    disc("button-round-hint-on", 168, GOLD, hint_glow, notes="hint button while the hint is on (gold, glow)")
    disc("disc-today", 116, TEAL, PRIMARY, notes="today in the calendar (teal)")
    disc("shape-circle", 128, WHITE, notes="white disc to tint: dots, day discs, icon discs")
    disc("shape-ring", 128, "none", stroke=(WHITE, 3), notes="white 3 px ring to tint: open days")
    badge_ring = (SURFACE, 6)
    disc("badge-gold", 72, GOLD, stroke=badge_ring, notes="count badge (hints left); ink digits")
    disc("badge-ink", 72, INK, stroke=badge_ring, notes="count badge while the hint is on; white digits")
    check = ('<path d="M{cx} {cy}m-12 1l8 8l16 -16" transform="translate(-2 -1)" fill="none" '
             f'stroke="{WHITE}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
    disc("badge-check", 72, TEAL, stroke=badge_ring, content=check, notes="event done / section solved")
    disc("badge-lock", 72, SURFACE, RAISED, icon=("lock", "#5D5A66", 40), notes="locked event")
    # Settings toggle: tracks and knob.
    toggle_track("toggle-track-on", TEAL, None, "settings switch on (teal)")
    toggle_track("toggle-track-off", PAPER_2, ("#DCD4C7", 3), "settings switch off (paper-2)")
    disc("toggle-knob", 72, WHITE, [(2, 6, "#14141E", 0.18)], notes="settings switch knob")
    # Small tinted squares for confetti and for the difficulty marks.
    s = 32
    render(svg_doc(s, s, rounded_rect(2, 2, s - 4, s - 4, 6, WHITE)), os.path.join(OUT, "particle-square.png"))
    add_row("particle-square.png", s, s, "", "confetti square; white, tint gold, teal or teal-tint")
    render(svg_doc(s, s, f'<circle cx="16" cy="16" r="14" fill="{WHITE}"/>'),
           os.path.join(OUT, "particle-circle.png"))
    add_row("particle-circle.png", s, s, "", "round particle; white, tint it")
    spark = star_path(32, 32, 30, 9, points=4)
    render(svg_doc(64, 64, f'<path d="{spark}" fill="{WHITE}" stroke="{WHITE}" stroke-width="2" '
                           'stroke-linejoin="round"/>'), os.path.join(OUT, "particle-sparkle.png"))
    add_row("particle-sparkle.png", 64, 64, "", "four-point sparkle for trophy and painting bursts; white")


def toggle_track(name, fill, stroke, notes):
    w, h = 156, 90
    stroke_attr = ""
    x = y = 0
    ww, hh = w, h
    if stroke:
        colour, sw = stroke
        stroke_attr = f'stroke="{colour}" stroke-width="{sw}"'
        x = y = sw / 2
        ww, hh = w - sw, h - sw
    render(svg_doc(w, h, rounded_rect(x, y, ww, hh, hh / 2, fill, stroke_attr)),
           os.path.join(OUT, name + ".png"))
    add_row(name + ".png", w, h, "", f"{notes}; knob travels from x 9 to x 75")


# ---------------------------------------------------------------- README

def write_readme():
    lines = [
        "# UI art",
        "",
        "Made by `tools/art/make_ui.py` (run `tools/art/make_all.sh`); do not edit by hand.",
        "Pixels are at the 1080 x 1920 reference layout (1 dp = 3 px), colours from the style guide.",
        "",
        "- Icons are white on transparent: tint them (ink-2 on surface, teal in teal-wash discs, white on teal).",
        "  They sit on a 24-unit grid at 4 px per unit with 2-unit round strokes; draw them at 60-84 px.",
        "- Nine-slice borders are `left,top,right,bottom` in pixels; the middle row and column stretch.",
        "  Pictures with a shadow carry it inside the picture: `shape inset l,t,r,b` is how far the",
        "  visible shape lies inside the picture, so place the picture that much larger than the shape.",
        "- Shapes named `shape-*` and the particles are white: tint them to any palette colour.",
        "",
        "| File | Size | Nine-slice | What it is |",
        "|---|---|---|---|",
    ]
    for name, size, borders, notes in rows:
        lines.append(f"| `{name}` | {size} | {borders} | {notes} |")
    lines.append("")
    write_text(os.path.join(OUT, "README.md"), "\n".join(lines))


def main():
    for f in os.listdir(OUT) if os.path.isdir(OUT) else []:
        if re.match(r".*\.png$", f):
            os.unlink(os.path.join(OUT, f))
    make_icons()
    make_colour_art()
    make_board_marks()
    make_panels()
    make_discs()
    write_readme()
    print(f"UI: {len(rows)} pictures")


if __name__ == "__main__":
    main()
