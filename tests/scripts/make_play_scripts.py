#!/usr/bin/env python3
"""Writes the scripted whole-level runs (win.txt, lose_restart_win.txt).

Headless runs seed the shared generator, so `--play easy` on an empty data
folder always starts the same painting. This asks the game which one (a dump),
reads its puzzle picture, and writes taps and drags at the cells' layout
coordinates. Run it again when the board's layout or the level content changes:

    tests/scripts/make_play_scripts.py build/dev/nonogram
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# A new data folder is the first start of a day: the daily coin reward opens
# after a second and covers the screen until it is collected.
COLLECT_DAILY_REWARD = ['# The first start of the day: the daily coin reward opens after a second; collect it.',
                        'wait 1.1', 'expect @DailyRewardPopup', 'tap @DailyRewardPopup/Card/CollectButton', '']

# Centre of the house advert's close button, layout units.
ADVERT_CLOSE = (966, 1782)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def read_png_alpha(path):
    """Alpha of every pixel of an 8-bit RGBA (or RGB) PNG, rows top first."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat, width, height, kind = 8, b'', 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            width, height, depth, kind = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and body[12] == 0, 'only 8-bit, non-interlaced pictures'
        elif tag == b'IDAT':
            idat += body
        pos += 12 + length
    channels = {6: 4, 2: 3}[kind]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([line[x * channels + 3] if channels == 4 else 255 for x in range(width)])
        prev = line
    return width, height, rows


def dump(binary, difficulty):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, 's.txt')
        out = os.path.join(tmp, 'state.json')
        open(script, 'w').write('wait 0.5\ndump %s\n' % out)
        subprocess.run([binary, '--headless', '--play', difficulty, '--script', script, '--data-dir', os.path.join(tmp, 'd')],
                       check=True, capture_output=True)
        return json.load(open(out))


def find(nodes, path):
    name, _, rest = path.partition('/')
    for n in nodes:
        if n['name'] == name:
            return n if not rest else find(n.get('children', []), rest)
    return None


def solution(state, difficulty):
    history = json.loads(state['store']['completed-levels'])
    index = history[difficulty + 'Levels'][-1]['index']
    name = '%s_lvl%03d' % (difficulty.capitalize(), index + 1)
    w, h, rows = read_png_alpha(os.path.join(ROOT, 'assets', 'Levels', name, 'lowRes.png'))
    # The first section is the lower-left quadrant; y counts from the bottom.
    qw, qh = w // 2, h // 2
    cells = {(x, y) for x in range(qw) for y in range(qh) if rows[h - 1 - y][x] == 0}
    return name, qw, qh, cells


class Board:
    def __init__(self, state, size):
        x, y, w, h = find(state['tree'], 'Canvas/GameScreen/GameBoard')['rect']
        self.x, self.y, self.cell = x, y, w / size

    def at(self, cx, cy):
        return (round(self.x + (cx + 0.5) * self.cell), round(self.y + (cy + 0.5) * self.cell))


def win_lines(board, w, h, cells):
    """One drag per run of each row, top row first."""
    out = []
    for y in reversed(range(h)):
        x = 0
        while x < w:
            if (x, y) not in cells:
                x += 1
                continue
            start = x
            while x < w and (x, y) in cells:
                x += 1
            a, b = board.at(start, y), board.at(x - 1, y)
            out.append('tap %d %d' % a if start == x - 1 else 'drag %d %d -> %d %d 0.25' % (a + b))
            out.append('wait 0.1')
    return out


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'dev', 'nonogram')
    state = dump(binary, 'easy')
    name, w, h, cells = solution(state, 'easy')
    board = Board(state, w)
    switch = find(state['tree'], 'Canvas/GameScreen/Controls/ModeSwitch')['rect']
    square_half = (round(switch[0] + switch[2] * 0.25), round(switch[1] + switch[3] / 2))
    cross_half = (round(switch[0] + switch[2] * 0.75), round(switch[1] + switch[3] / 2))
    empty = sorted((x, y) for x in range(w) for y in range(h) if (x, y) not in cells)
    filled = sorted(cells)
    head = ['# Generated by make_play_scripts.py for %s, section 1 (%d x %d, %d squares).' % (name, w, h, len(cells)),
            '# Run: nonogram --headless --play easy --script FILE --data-dir EMPTY_FOLDER (from a folder for the shots).',
            ''] + COLLECT_DAILY_REWARD

    win = head + ['wait 0.5', 'expect @Canvas/GameScreen', 'screenshot win-1-start.png']
    lines = win_lines(board, w, h, cells)
    half = len(lines) // 2
    win += lines[:half] + ['wait 0.3', 'screenshot win-2-half.png'] + lines[half:]
    win += ['wait 0.6', 'screenshot win-3-reveal.png', 'wait 3.5',
            'expect @Canvas/PortraitCompletion', 'screenshot win-4-complete.png', 'dump win-end.json']
    open(os.path.join(HERE, 'win.txt'), 'w').write('\n'.join(win) + '\n')

    def wrong_crosses(squares):
        # Crosses on solution squares: wrong, and never among the pre-placed crosses.
        out = ['tap %d %d' % cross_half, 'wait 0.3']
        for c in squares:
            out += ['tap %d %d' % board.at(*c), 'wait 0.3']
        return out

    # The first reward also unlocks an achievement: its toast is gone before
    # the start is shot, so the restarted level's picture can match it.
    lose = head + ['wait 3.2', 'screenshot lose-1-start.png', 'dump lose-start.json']
    lose += wrong_crosses(filled[:2]) + ['screenshot lose-2-one-life.png']
    lose += wrong_crosses(filled[2:3])[2:] + ['wait 1.8', 'expect @LoseScreen', 'screenshot lose-3-screen.png']
    lose += ['# Continue after a rewarded advert, watched to its end.',
             'tap @LoseScreen/Card/WatchVideo', 'wait 1.5', 'screenshot lose-4-advert.png', 'wait 5',
             # The advert's close button, top right; a development build shows no advert (its
             # continue is granted at once), and this tap then lands on nothing that reacts.
             'tap %d %d' % ADVERT_CLOSE, 'wait 0.6', 'expect @Canvas/GameScreen',
             'screenshot lose-5-continued.png', 'dump lose-continued.json']
    lose += ['# One more mistake (a fill on an empty cell) loses again: restart.',
             'tap %d %d' % square_half, 'wait 0.3', 'tap %d %d' % board.at(*empty[0]), 'wait 1.8',
             'expect @LoseScreen', 'tap @LoseScreen/Card/Restart', 'wait 0.5',
             'screenshot lose-6-restarted.png', 'dump lose-restarted.json']
    lose += win_lines(board, w, h, cells)
    lose += ['wait 4', 'expect @Canvas/PortraitCompletion', 'screenshot lose-7-won.png', 'dump lose-end.json']
    open(os.path.join(HERE, 'lose_restart_win.txt'), 'w').write('\n'.join(lose) + '\n')
    print('%s: %d squares, scripts written' % (name, len(cells)))


if __name__ == '__main__':
    main()
