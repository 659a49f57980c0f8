#!/usr/bin/env python3
"""Month trophies, won and not won, from January 2020 through December 2030.

Twelve month designs (a gold cup with the month's emblem from Twemoji, CC-BY 4.0, on a
month colour) are marked with their year on the plinth. Writes assets/Trophies/*.png,
TrophyResoruces.json (entry m = month m counted from January 2020) and README.md.
"""
import json
import math
import os
import sys

from artlib import (ASSETS, DISABLED, GOLD, GOLD_DARK, INK_3, SURFACE, TEAL, WHITE, inner_svg,
                    render, svg_doc, twemoji, write_text)

OUT = os.path.join(ASSETS, "Trophies")
SIZE = 224
FIRST_YEAR, LAST_YEAR = 2020, 2030

# (month name, emblem code point file, emblem name, medallion colour)
MONTHS = [
    ("January", "2744", "snowflake", "#DDEBF3"),
    ("February", "1f9e3", "scarf", "#F6DCE0"),
    ("March", "1f331", "seedling", "#E2EFD8"),
    ("April", "1f337", "tulip", "#F8E0E6"),
    ("May", "1f41e", "ladybird", "#E1F0E6"),
    ("June", "1f353", "strawberry", "#FBE3DD"),
    ("July", "2600", "sun", "#FDF0CF"),
    ("August", "1f349", "watermelon", "#DCEFEA"),
    ("September", "1f34e", "apple", "#E8F0D8"),
    ("October", "1f341", "maple leaf", "#FBE6D2"),
    ("November", "1f994", "hedgehog", "#EEE6D6"),
    ("December", "1f31f", "glowing star", "#E2E4F2"),
]

BOWL = "M66 40H190V84C190 124 162 150 128 150C94 150 66 124 66 84Z"
HANDLE_L = "M68 54C36 52 32 104 76 112"
HANDLE_R = "M188 54C220 52 224 104 180 112"
STEM = "M117 149H139L135 174H121Z"


def trophy_svg(month_index, year, won, emblem_override=None):
    name, code, _emblem, colour = MONTHS[month_index]
    if emblem_override:
        code, colour = emblem_override
    if won:
        body_fill, outline, medal, rim_hi = "url(#gold)", GOLD_DARK, colour, "#FFF4D6"
        plate, plate_text, plate_edge = TEAL, WHITE, "#17504C"
    else:
        body_fill, outline, medal, rim_hi = "#E6DFD3", DISABLED, "#F1ECE4", "#FBF8F2"
        plate, plate_text, plate_edge = "#DDD5C8", INK_3, "#C9C0B2"
    defs = ('<linearGradient id="gold" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="#D89A2C"/><stop offset="0.38" stop-color="#F4C95F"/>'
            f'<stop offset="0.62" stop-color="{GOLD}"/><stop offset="1" stop-color="#C98A1F"/>'
            '</linearGradient>'
            '<filter id="grey" color-interpolation-filters="sRGB">'
            '<feColorMatrix type="saturate" values="0"/>'
            '<feComponentTransfer><feFuncR type="linear" slope="0.45" intercept="0.45"/>'
            '<feFuncG type="linear" slope="0.43" intercept="0.45"/>'
            '<feFuncB type="linear" slope="0.40" intercept="0.44"/></feComponentTransfer></filter>'
            '<radialGradient id="floor" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#46341E" stop-opacity="0.16"/>'
            '<stop offset="1" stop-color="#46341E" stop-opacity="0"/></radialGradient>')
    s = SIZE / 256
    parts = [f'<g transform="scale({s})">',
             '<ellipse cx="128" cy="240" rx="84" ry="10" fill="url(#floor)"/>',
             # handles: an outline stroke under a body stroke
             f'<path d="{HANDLE_L}{HANDLE_R}" fill="none" stroke="{outline}" stroke-width="15" '
             'stroke-linecap="round"/>',
             f'<path d="{HANDLE_L}{HANDLE_R}" fill="none" stroke="{body_fill}" stroke-width="8" '
             'stroke-linecap="round"/>',
             f'<path d="{STEM}" fill="{body_fill}" stroke="{outline}" stroke-width="3.5" '
             'stroke-linejoin="round"/>',
             f'<rect x="106" y="170" width="44" height="12" rx="6" fill="{body_fill}" '
             f'stroke="{outline}" stroke-width="3.5"/>',
             f'<path d="{BOWL}" fill="{body_fill}" stroke="{outline}" stroke-width="4" '
             'stroke-linejoin="round"/>',
             # rim and a soft highlight down the bowl
             f'<rect x="58" y="30" width="140" height="16" rx="8" fill="{body_fill}" '
             f'stroke="{outline}" stroke-width="4"/>',
             f'<path d="M64 38H192" stroke="{rim_hi}" stroke-width="3" stroke-linecap="round" '
             'opacity="0.8"/>',
             f'<path d="M80 56C80 96 88 118 104 134" fill="none" stroke="{rim_hi}" stroke-width="6" '
             'stroke-linecap="round" opacity="0.45"/>',
             # the month medallion
             f'<circle cx="128" cy="90" r="41" fill="{outline}"/>',
             f'<circle cx="128" cy="90" r="37" fill="{medal}"/>']
    emblem = inner_svg(twemoji(code), 128 - 28, 90 - 28, 56)
    parts.append(emblem if won else f'<g filter="url(#grey)">{emblem}</g>')
    # the plinth with its year
    parts += [f'<rect x="78" y="184" width="100" height="44" rx="10" fill="{plate_edge}"/>',
              f'<rect x="78" y="184" width="100" height="41" rx="10" fill="{plate}"/>',
              f'<text x="128" y="215" text-anchor="middle" font-family="Noto Sans" '
              f'font-weight="bold" font-size="27" letter-spacing="1" fill="{plate_text}">{year}</text>'
              if year else "".join(f'<path d="{small_star(x, 204.5, 8.5)}" fill="{plate_text}" '
                                   'stroke-linejoin="round"/>' for x in (104, 128, 152)),
              '</g>']
    return svg_doc(SIZE, SIZE, "".join(parts), defs)


def small_star(cx, cy, r):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        pts.append(f"{cx + rr * math.cos(a):.2f} {cy + rr * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def generic_svg(won):
    """For a month past the last dated trophy: the cup with a star and no year."""
    return trophy_svg(11, "", won, emblem_override=("2b50", "#FBEFD6"))


def make(limit=None):
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".png"):
            os.unlink(os.path.join(OUT, f))
    entries = []
    rows = []
    count = 0
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        for m in range(12):
            if limit is not None and count >= limit:
                break
            base = f"trophy-{year}-{m + 1:02d}"
            render(trophy_svg(m, year, True), os.path.join(OUT, base + "-unlocked.png"))
            render(trophy_svg(m, year, False), os.path.join(OUT, base + "-locked.png"))
            entries.append({"locked": f"Trophies/{base}-locked.png",
                            "unlocked": f"Trophies/{base}-unlocked.png"})
            rows.append((base, MONTHS[m][0], year))
            count += 1
    render(generic_svg(True), os.path.join(OUT, "trophy-any-unlocked.png"))
    render(generic_svg(False), os.path.join(OUT, "trophy-any-locked.png"))
    write_text(os.path.join(OUT, "TrophyResoruces.json"),
               json.dumps({"trophy": entries}, indent=1) + "\n")
    write_readme(rows)
    print(f"Trophies: {len(entries)} months")


def write_readme(rows):
    lines = [
        "# Month trophies",
        "",
        "Made by `tools/art/make_trophies.py` (run `tools/art/make_all.sh`); do not edit by hand.",
        "",
        f"One trophy per month from January {FIRST_YEAR} through December {LAST_YEAR}, each a",
        f"{SIZE} x {SIZE} picture in two versions: `-unlocked` (won: gold cup, the month's emblem in",
        "colour, the year in white on a teal plinth) and `-locked` (not won: the same cup in quiet",
        "greys). The twelve month designs repeat each year and differ by their year.",
        "",
        "`TrophyResoruces.json` is the trophies asset: `trophy[m]` holds the `locked` and",
        f"`unlocked` paths (under assets/) of month m counted from January {FIRST_YEAR} (entry 0).",
        "`trophy-any-*` is a trophy without a year, for a month past the last entry.",
        "",
        "Month emblems: " + ", ".join(f"{m[0]} {m[2]}" for m in MONTHS) + ".",
        "",
        "| Files | Month |",
        "|---|---|",
    ]
    for base, month, year in rows:
        lines.append(f"| `{base}-locked.png`, `{base}-unlocked.png` | {month} {year} |")
    lines += ["| `trophy-any-locked.png`, `trophy-any-unlocked.png` | any later month (no year) |",
              "| `TrophyResoruces.json` | the trophies asset |", ""]
    write_text(os.path.join(OUT, "README.md"), "\n".join(lines))


if __name__ == "__main__":
    make(int(sys.argv[1]) if len(sys.argv) > 1 else None)
