#!/usr/bin/env python3
"""Mock screens built from the generated pictures, to see them in use: build/art-sheets/.

Nine-slice pictures are stretched as the game stretches them, white pictures tinted, and
labels set in Noto Sans, at 1080 x 1920. Only a look: the real screens are authored in
src/scenes.
"""
import os
import re
import subprocess
import tempfile

from artlib import (ASSETS, GOLD_TINT, INK, INK_2, INK_3, PAPER_BOTTOM, PAPER_TOP, ROOT, SURFACE,
                    TEAL, TEAL_WASH, WHITE, DISABLED, LINE, PAPER_2, RED)

OUT = os.path.join(ROOT, "build", "art-sheets")
UI = os.path.join(ASSETS, "UI")
BOLD = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"
REGULAR = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"


def borders_of():
    table = {}
    with open(os.path.join(UI, "README.md"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\| `([^`]+)` \| (\d+) x (\d+) \| ([\d,]*) \|(.*)\|", line)
            if m:
                inset = re.search(r"shape inset (\d+),(\d+),(\d+),(\d+)", m.group(5))
                table[m.group(1)] = (
                    tuple(int(v) for v in m.group(4).split(",")) if m.group(4) else None,
                    tuple(int(v) for v in inset.groups()) if inset else (0, 0, 0, 0))
    return table


BORDERS = borders_of()


class Screen:
    def __init__(self, w=1080, h=1920):
        self.w, self.h = w, h
        self.tmp = tempfile.mkdtemp()
        self.ops = []
        self.n = 0

    def _file(self):
        self.n += 1
        return os.path.join(self.tmp, f"p{self.n}.png")

    def picture(self, name, x, y, w=None, h=None, tint=None, folder=UI):
        """Place a picture by the top-left of its visible shape (shadow insets added)."""
        src = os.path.join(folder, name)
        borders, inset = BORDERS.get(name, (None, (0, 0, 0, 0)))
        l, t, r, b = inset
        if w is not None and borders:
            src = self._nine(src, borders, w + l + r, h + t + b)
        elif w is not None:
            dst = self._file()
            subprocess.run(["convert", src, "-resize", f"{w + l + r}x{h + t + b}!", dst], check=True)
            src = dst
        if tint:
            dst = self._file()
            subprocess.run(["convert", src, "-fill", tint, "-colorize", "100", dst], check=True)
            src = dst
        self.ops += [src, "-geometry", f"+{int(x - l)}+{int(y - t)}", "-composite"]

    def _nine(self, src, borders, W, H):
        l, t, r, b = borders
        w, h = map(int, subprocess.run(["identify", "-format", "%w %h", src], check=True,
                                       capture_output=True, text=True).stdout.split())
        cw, ch = w - l - r, h - t - b
        CW, CH = W - l - r, H - t - b
        dst = self._file()
        cmd = ["convert", "-size", f"{W}x{H}", "xc:none"]
        for (sx, sw, dx, dw) in ((0, l, 0, l), (l, cw, l, CW), (w - r, r, W - r, r)):
            for (sy, sh, dy, dh) in ((0, t, 0, t), (t, ch, t, CH), (h - b, b, H - b, b)):
                if dw <= 0 or dh <= 0:
                    continue
                cmd += ["(", src, "-crop", f"{sw}x{sh}+{sx}+{sy}", "+repage", "-filter", "Triangle",
                        "-resize", f"{dw}x{dh}!", ")", "-geometry", f"+{dx}+{dy}", "-composite"]
        subprocess.run(cmd + [dst], check=True)
        return dst

    def text(self, s, x, y, size, colour=INK, bold=True, anchor="West"):
        """A label whose middle sits at y; x is its left edge, or its centre with anchor Center."""
        label = self._file()
        subprocess.run(["convert", "-background", "none", "-font", BOLD if bold else REGULAR,
                        "-density", "72", "-pointsize", str(size), "-fill", colour, f"label:{s}",
                        label], check=True)
        lw, lh = map(int, subprocess.run(["identify", "-format", "%w %h", label], check=True,
                                         capture_output=True, text=True).stdout.split())
        left = x - lw / 2 if anchor == "Center" else x
        self.ops += [label, "-geometry", f"+{int(left)}+{int(y - lh / 2)}", "-composite"]

    def rect(self, x, y, w, h, colour):
        self.ops += ["-fill", colour, "-draw", f"rectangle {x},{y} {x + w - 1},{y + h - 1}"]

    def save(self, name):
        os.makedirs(OUT, exist_ok=True)
        out = os.path.join(OUT, name)
        cmd = ["convert", "-size", f"{self.w}x{self.h}", f"gradient:{PAPER_TOP}-{PAPER_BOTTOM}"]
        subprocess.run(cmd + self.ops + [out], check=True)
        print(out)


def main_menu():
    s = Screen()
    s.picture("button-round.png", 48, 114)
    s.picture("icon-settings.png", 114 - 36, 180 - 36, 72, 72, tint=INK_2)
    # coin pill
    s.picture("shape-rounded-48.png", 710, 126, 320, 108, tint=SURFACE)
    s.picture("coin.png", 726, 144, 72, 72)
    s.text("1,250", 818, 180, 48)
    s.picture("shape-circle.png", 952, 150, 60, 60, tint=TEAL)
    s.picture("icon-plus.png", 962, 160, 40, 40, tint=WHITE)
    s.picture("logo.png", 190, 280, 120, 120)
    s.text("Nonogram", 344, 340, 104)
    s.text("Paintings, one square at a time", 540, 432, 38, INK_2, bold=False, anchor="Center")
    s.picture("frame-oak.png", 324, 514, 432, 432, folder=os.path.join(ASSETS, "Galleries"))
    s.picture("button-primary-large.png", 96, 1012, 888, 176)
    s.picture("icon-play.png", 430, 1064, 72, 72, tint=WHITE)
    s.text("Play", 524, 1100, 60, WHITE)
    for i, (icon, label) in enumerate((("gallery", "Gallery"), ("calendar", "Daily"), ("trophy", "Trophies"))):
        x = 36 + i * 344
        s.picture("panel-card.png", x, 1226, 320, 264)
        s.picture("shape-circle.png", x + 110, 1250, 100, 100, tint=TEAL_WASH)
        s.picture(f"icon-{icon}.png", x + 124, 1264, 72, 72, tint=TEAL)
        s.text(label, x + 160, 1414, 40, anchor="Center")
    s.picture("shape-circle.png", 640, 1255, 28, 28, tint=RED)
    s.text("EVENTS", 84, 1556, 32, INK_3)
    for i in range(4):
        x = 90 + i * 246
        s.picture("shape-ring.png", x, 1606, 160, 160, tint=LINE)
        s.picture("shape-circle.png", x + 8, 1614, 144, 144, tint=PAPER_2)
    s.picture("badge-check.png", 440, 1600, 60, 60)
    s.picture("badge-lock.png", 686, 1600, 60, 60)
    s.picture("badge-lock.png", 932, 1600, 60, 60)
    s.picture("chip-gold-small.png", 72, 1736, 200, 60)
    s.text("5 days left", 172, 1766, 32, INK, anchor="Center")
    s.save("preview-menu.png")


def game_board():
    s = Screen()
    s.picture("button-round.png", 48, 114)
    s.picture("icon-home.png", 78, 144, 72, 72, tint=INK_2)
    for i in range(3):
        s.picture("heart-full.png" if i < 2 else "heart-empty.png", 414 + i * 90, 140, 80, 80)
    s.picture("chip.png", 770, 138, 262, 84)
    for i in range(3):
        s.picture("shape-rounded-6.png", 804 + i * 26, 168, 20, 20, tint=INK if i < 2 else DISABLED)
    s.text("Medium", 890, 180, 36, INK_2)
    # board
    cell, gx, gy = 76, 282, 674
    s.picture("panel-clues.png", 282, 384, 760, 276)
    s.picture("panel-clues.png", 42, 674, 228, 760)
    s.picture("shape-rounded-12.png", gx, gy, 760, 760, tint=SURFACE)
    for i in range(1, 10):
        colour = "#8A8275" if i == 5 else LINE
        width = 4 if i == 5 else 2
        s.rect(gx + i * cell - width // 2, gy, width, 760, colour)
        s.rect(gx, gy + i * cell - width // 2, 760, width, colour)
    pattern = ["XXXXXXXXXX", ".......X.X", "........XX", "........XX", ".........X",
               ".....####S", "....##...#", "...######S", "........##", ".........#"]
    for r, row in enumerate(pattern):
        for c, ch in enumerate(row):
            x, y = gx + c * cell, gy + r * cell
            if ch == "X":
                s.picture("board-cross.png", x, y, cell, cell)
            elif ch in "#S":
                s.picture("board-square.png" if ch == "#" else "board-square-wrong.png", x, y, cell, cell)
    s.picture("board-border.png", gx - 2, gy - 2, 764, 764)
    s.picture("button-round-large.png", 60, 1602)
    s.picture("icon-hint.png", 102, 1644, 84, 84, tint=INK_2)
    s.picture("badge-gold.png", 166, 1586, 72, 72)
    s.text("3", 202, 1622, 36, INK, anchor="Center")
    s.picture("switch-mode-track.png", 306, 1602, 468, 168)
    s.picture("switch-mode-knob.png", 318, 1614, 214, 144)
    s.picture("icon-mode-square.png", 383, 1644, 84, 84, tint=INK)
    s.picture("icon-mode-cross.png", 613, 1644, 84, 84, tint=INK_2)
    s.picture("button-round-large.png", 852, 1602)
    s.picture("icon-fullscreen.png", 894, 1644, 84, 84, tint=INK_2)
    s.save("preview-game.png")


def popup():
    s = Screen()
    s.rect(0, 0, 1080, 1920, "#6E6C72")
    s.picture("panel-popup.png", 60, 420, 960, 1124)
    s.picture("shape-circle.png", 440, 492, 200, 200, tint="#F9DDD8")
    s.picture("heart-broken.png", 480, 532, 120, 120)
    s.text("Out of lives", 540, 780, 64, anchor="Center")
    s.text("Watch a short video to get one heart", 540, 866, 44, INK_2, bold=False, anchor="Center")
    s.text("back and keep your progress.", 540, 926, 44, INK_2, bold=False, anchor="Center")
    s.picture("button-primary.png", 108, 1018, 864, 156)
    s.picture("icon-video.png", 214, 1060, 72, 72, tint=WHITE)
    s.text("Watch a video to continue", 300, 1096, 44, WHITE)
    s.picture("button-secondary.png", 108, 1206, 864, 156)
    s.picture("icon-restart.png", 408, 1248, 72, 72, tint=INK)
    s.text("Restart", 500, 1284, 44)
    s.text("Menu", 540, 1438, 44, TEAL, anchor="Center")
    s.save("preview-popup.png")


def calendar():
    s = Screen()
    s.rect(0, 0, 1080, 1920, "#6E6C72")
    s.picture("panel-popup.png", 36, 132, 1008, 1704)
    s.text("Daily challenge", 90, 238, 64)
    s.picture("shape-circle.png", 882, 162, 132, 132, tint=PAPER_2)
    s.picture("icon-close.png", 912, 192, 72, 72, tint=INK_2)
    s.picture("panel-inset.png", 78, 490, 924, 268)
    s.picture("shape-ring.png", 114, 552, 144, 144, tint=LINE)
    s.picture("trophy-2026-12-locked.png", 126, 564, 120, 120, folder=os.path.join(ASSETS, "Trophies"))
    s.text("16 / 31", 294, 556, 52)
    s.picture("star-gold.png", 476, 530, 48, 48)
    s.picture("progress-track.png", 294, 600, 672, 18)
    s.picture("progress-fill.png", 294, 600, 346, 18)
    s.text("Star every day to win this month's trophy", 294, 660, 34, INK_2, bold=False)
    for i in range(24):
        r, c = divmod(i + 2, 7)
        x, y = 86 + c * 132, 866 + r * 136
        if i + 1 in (4, 7, 11, 13, 16, 18):
            s.picture("shape-ring.png", x, y, 116, 116, tint=LINE)
            s.text(str(i + 1), x + 58, y + 58, 44, anchor="Center")
        elif i + 1 == 23:
            s.picture("disc-today.png", x, y)
            s.text("23", x + 58, y + 58, 44, WHITE, anchor="Center")
        elif i + 1 > 23:
            s.text(str(i + 1), x + 58, y + 58, 44, DISABLED, bold=False, anchor="Center")
        else:
            s.picture("shape-circle.png", x, y, 116, 116, tint=GOLD_TINT)
            s.picture("star-gold.png", x + 28, y + 28, 60, 60)
    s.picture("button-primary-large.png", 78, 1626, 924, 176)
    s.picture("icon-play.png", 270, 1678, 72, 72, tint=WHITE)
    s.text("Play 23 December", 360, 1714, 60, WHITE)
    s.save("preview-calendar.png")


if __name__ == "__main__":
    main_menu()
    game_board()
    popup()
    calendar()
    subprocess.run(["montage", "-background", "#D8D2C8", "-geometry", "540x960+10+10", "-tile", "4x",
                    os.path.join(OUT, "preview-menu.png"), os.path.join(OUT, "preview-game.png"),
                    os.path.join(OUT, "preview-popup.png"), os.path.join(OUT, "preview-calendar.png"),
                    os.path.join(OUT, "previews.png")], check=True)
    print(os.path.join(OUT, "previews.png"))
