"""Shared helpers for the art generators: the palette, SVG building blocks and rendering.

Every picture is written as SVG text and rendered with rsvg-convert, so the art is plain
vector data that anyone can regenerate from this folder. Sizes are pixels at the
1080 x 1920 reference layout (1 dp = 3 px).
"""
import math
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
NODE = os.path.join(HERE, "node_modules")

# The palette of the style guide.
PAPER = "#F3EEE5"
PAPER_TOP = "#F7F3EC"
PAPER_BOTTOM = "#F1EBE1"
PAPER_2 = "#E9E2D6"
UNSOLVED = "#ECE6DB"
SURFACE = "#FFFCF7"
SURFACE_2 = "#F7F2E9"
LINE = "#DDD5C8"
RULE = "#8A8275"
INK = "#272838"
INK_2 = "#5D5A66"
INK_3 = "#716B62"
DONE = "#8F887B"
CROSS = "#968E81"
DISABLED = "#B8B0A4"
TEAL = "#1F6B66"
TEAL_TINT = "#DCEDE9"
TEAL_WASH = "#EEF5F2"
GOLD = "#E2A437"
GOLD_DARK = "#B37A12"
GOLD_TINT = "#FBEFD6"
RED = "#D9493A"
RED_TINT = "#F9DDD8"
WHITE = "#FFFFFF"

# Shadows of the style guide as (y offset, blur, colour, opacity); the blur is the CSS blur
# radius, a Gaussian of half that deviation.
RAISED = [(2, 4, "#46341E", 0.06), (10, 28, "#46341E", 0.09)]
FLOATING = [(36, 90, "#14141E", 0.30), (8, 20, "#14141E", 0.12)]
PRIMARY = [(14, 30, TEAL, 0.26)]


def shadow_extent(shadows):
    """Pixels a shadow list reaches beyond its shape: (top, side, bottom)."""
    top = side = bottom = 0
    for dy, blur, _c, _o in shadows:
        reach = math.ceil(blur * 1.25)  # 2.5 sigma: below that the shadow is invisible
        side = max(side, reach)
        top = max(top, reach - dy)
        bottom = max(bottom, reach + dy)
    return max(top, 0), side, bottom


def shadow_filter(fid, shadows):
    """An SVG filter that draws the shadows under the source graphic."""
    parts = [f'<filter id="{fid}" x="-100%" y="-100%" width="300%" height="300%" '
             'color-interpolation-filters="sRGB">']
    names = []
    for i, (dy, blur, colour, opacity) in enumerate(shadows):
        parts.append(f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur / 2}" result="b{i}"/>')
        parts.append(f'<feOffset in="b{i}" dy="{dy}" result="o{i}"/>')
        parts.append(f'<feFlood flood-color="{colour}" flood-opacity="{opacity}" result="f{i}"/>')
        parts.append(f'<feComposite in="f{i}" in2="o{i}" operator="in" result="s{i}"/>')
        names.append(f"s{i}")
    parts.append("<feMerge>" + "".join(f'<feMergeNode in="{n}"/>' for n in names)
                 + '<feMergeNode in="SourceGraphic"/></feMerge></filter>')
    return "".join(parts)


def svg_doc(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
            f"<defs>{defs}</defs>{body}</svg>")


def render(svg_text, out_path, width=None, height=None):
    """Render SVG text to a PNG file (RGBA, no metadata)."""
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        tmp = f.name
    try:
        cmd = ["rsvg-convert", "-f", "png"]
        if width:
            cmd += ["-w", str(width)]
        if height:
            cmd += ["-h", str(height)]
        cmd += ["-o", out_path + ".raw.png", tmp]
        subprocess.run(cmd, check=True)
        # Strip metadata and keep RGBA so that every file loads the same way.
        subprocess.run(["convert", out_path + ".raw.png", "-strip", "-define",
                        "png:compression-level=9", "-define", "png:color-type=6",
                        out_path], check=True)
    finally:
        os.unlink(tmp)
        if os.path.exists(out_path + ".raw.png"):
            os.unlink(out_path + ".raw.png")


def rounded_rect(x, y, w, h, r, fill, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}" {extra}/>'


def inner_svg(path, x, y, size, replace=None):
    """Nest another SVG file (an icon or emoji) at (x, y) scaled to size x size."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.index("<svg")
    head_end = text.index(">", start)
    head = text[start:head_end]
    inner = text[head_end + 1:text.rindex("</svg>")]
    import re
    vb = re.search(r'viewBox="([^"]+)"', head).group(1)
    attrs = []
    for name in ("fill", "stroke", "stroke-width", "stroke-linecap", "stroke-linejoin"):
        m = re.search(rf'\s{name}="([^"]+)"', head)
        if m:
            attrs.append(f'{name}="{m.group(1)}"')
    body = inner
    if replace:
        for a, b in replace.items():
            body = body.replace(a, b)
    attr_text = " ".join(attrs)
    if replace:
        for a, b in replace.items():
            attr_text = attr_text.replace(a, b)
    return (f'<svg x="{x}" y="{y}" width="{size}" height="{size}" viewBox="{vb}" '
            f'overflow="visible"><g {attr_text}>{body}</g></svg>')


def tabler(name, filled=False):
    kind = "filled" if filled else "outline"
    return os.path.join(NODE, "@tabler", "icons", "icons", kind, name + ".svg")


def twemoji(code):
    return os.path.join(NODE, "@twemoji", "svg", code + ".svg")


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
