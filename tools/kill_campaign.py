#!/usr/bin/env python3
"""Kill campaign: scripted play killed with SIGKILL at random moments.

Each worker owns a data folder of its own (mkdtemp) and plays the main mode
through the menu, headless, over and over: a paid Easy start, then the taps
that solve the section in play, then the next start. Every run is killed at a
random moment (uniform over how long such a run takes). After each kill the
store is checked as it lies on disk, before the game opens it again:

  - it opens and SQLite's `PRAGMA integrity_check` says ok;
  - no win is lost: every win the killed run had logged ("script: campaign-won",
    written the frame after the winning tap) is counted in completedSections;
  - coins match the wins and the paid starts: initial + 200 per win - 100 per
    paid section (each win, plus the one in play);
  - flawless sections never outnumber sections.

The next run restarts the game on that folder; any error line it logs about
the store (damaged, cannot store) is counted as a failure too.

    tools/kill_campaign.py build/ci/nonogram --kills 1000 --jobs 12
    tools/kill_campaign.py build/ci/nonogram --kills 20 --jobs 2     # the CI form

Exits 1 when any check failed; the failing folders are kept (--keep DIR).
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

DAY = '2026-12-24'
EASY_PRICE = 100
EASY_REWARD = 200
WON_MARK = 'campaign-won'
PLAY = '@Canvas/MainMenu/Screens/Main/PlayButton'
EASY = '@Canvas/MainMenu/LevelSelection/Sheet/EasyButton'
# Lines of a restart that mean the store was not found sound.
STORE_TROUBLE = ('is damaged', 'malformed', 'Could not store', 'Could not set', 'could not be moved aside',
                 'Cannot open')

COLLECT = 'wait 1.1\ntap @DailyRewardPopup/Card/CollectButton\nwait 0.5\nquit\n'
# From the menu to the Easy section (paid, or continued when one is in play).
TO_EASY = 'frames 2\ntap %s\nwait 0.4\ntap %s\nwait 0.5\n' % (PLAY, EASY)


def read_store(data):
    """The values the checks need, read from prefs.db as it lies on disk."""
    path = os.path.join(data, 'prefs.db')
    if not os.path.exists(path):
        return {'problem': 'no prefs.db'}
    try:
        # Read-only and without touching the folder: the game is the next to open it.
        db = sqlite3.connect('file:%s?mode=ro' % path, uri=True)
        try:
            check = db.execute('PRAGMA integrity_check').fetchall()
            rows = dict(db.execute('SELECT key, value FROM prefs').fetchall())
        finally:
            db.close()
    except sqlite3.Error as e:
        return {'problem': 'does not open: %s' % e}
    if check != [('ok',)]:
        return {'problem': 'integrity_check: %s' % check[:5]}
    try:
        settings = json.loads(rows.get('game-settings', '{}'))
        in_play = json.loads(rows.get('levels-in-play', '{"list":[]}'))
    except (ValueError, TypeError) as e:
        return {'problem': 'a record does not decode: %s' % e}
    easy = [s for s in in_play.get('list', []) if s.get('level', {}).get('_gameMode') == 0
            and s.get('level', {}).get('_difficulty') == 1] if isinstance(in_play, dict) else []
    return {
        'problem': '',
        'coins': settings.get('coins', 0),
        'sections': settings.get('completedSections', 0),
        'flawless': settings.get('flawlessCompletedSections', 0),
        'easy': easy[0] if easy else None,
    }


def find_node(node, name):
    if isinstance(node, dict):
        if node.get('name') == name:
            return node
        node = node.get('children', [])
    if isinstance(node, list):
        for child in node:
            found = find_node(child, name)
            if found:
                return found
    return None


class Worker:
    def __init__(self, campaign, number):
        self.c = campaign
        self.number = number
        self.dir = tempfile.mkdtemp(prefix='nonogram-kill-campaign-')
        self.data = os.path.join(self.dir, 'data')
        self.rng = random.Random(campaign.seed * 1000 + number)
        self.squares = {}  # (width, height) -> rect of the board's squares, layout units
        self.longest = {'start': 3.0, 'solve': 6.0}
        self.runs = 0

    def run(self, name, script, options, kill_after=None):
        """Runs the game; (killed, seconds, output)."""
        self.runs += 1
        script_path = os.path.join(self.dir, name + '.txt')
        with open(script_path, 'w') as f:
            f.write(script)
        args = [self.c.binary, '--headless', '--data-dir', self.data, '--date', DAY] + options + [
            '--script', script_path]
        out_path = os.path.join(self.dir, name + '.out')
        begin = time.monotonic()
        with open(out_path, 'wb') as out:
            p = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT, cwd=self.dir)
            try:
                p.wait(timeout=kill_after)
            except subprocess.TimeoutExpired:
                p.send_signal(signal.SIGKILL)
                p.wait()
        seconds = time.monotonic() - begin
        with open(out_path, 'rb') as f:
            output = f.read().decode('utf-8', 'replace')
        killed = p.returncode == -signal.SIGKILL
        if not killed and p.returncode != 0:
            self.c.fail(self, '%s exited with %s' % (name, p.returncode), output)
        return killed, seconds, output

    def check_restart(self, output):
        trouble = [l for l in output.splitlines() if l.startswith('[error]') and any(t in l for t in STORE_TROUBLE)]
        if trouble:
            self.c.fail(self, 'the restart found the store unsound', '\n'.join(trouble))

    def board_rect(self, size):
        """Where the board of that size lies: from one state dump, unkilled."""
        if size not in self.squares:
            dump = os.path.join(self.dir, 'probe.json')
            _, _, output = self.run('probe', TO_EASY + 'dump %s\nquit\n' % dump, ['--scene', 'Game'])
            self.check_restart(output)
            with open(dump) as f:
                node = find_node(json.load(f)['tree'], 'Squares')
            self.squares[size] = node['rect'] if node else None
        return self.squares[size]

    def solve_script(self, state):
        width, height = state['width'], state['height']
        rect = self.board_rect((width, height))
        if not rect:
            return None
        x0, y0, w = rect[0], rect[1], rect[2]
        cell = w / width
        taps = []
        for i, (s, m) in enumerate(zip(state['solution'], state['marks'])):
            if s == '1' and m == '0':
                x, y = i % width, i // width
                taps.append('tap %d %d' % (x0 + (x + 0.5) * cell, y0 + (y + 0.5) * cell))
        self.rng.shuffle(taps)
        return TO_EASY + '\n'.join(taps) + '\nlog %s\nwait 4\nquit\n' % WON_MARK

    def cycle(self):
        before = read_store(self.data)
        if before['problem']:
            self.c.fail(self, 'store unsound before a run', before['problem'])
            return False
        phase = 'solve' if before['easy'] else 'start'
        script = self.solve_script(before['easy']) if phase == 'solve' else TO_EASY + 'quit\n'
        if script is None:
            self.c.fail(self, 'no board found in the dump', '')
            return False
        # One run in ten goes to its end: how long a whole run takes sets the
        # range the kills are drawn from, so that they reach its last writes too.
        kill_after = None if self.rng.random() < 0.1 else self.rng.uniform(0.0, self.longest[phase])
        killed, seconds, output = self.run(phase, script, ['--scene', 'Game'], kill_after)
        self.check_restart(output)
        if not killed:
            self.longest[phase] = max(self.longest[phase], seconds)
            self.c.finished_seconds(phase, seconds)
        won_logged = ('script: ' + WON_MARK) in output
        after = read_store(self.data)
        self.c.count(phase, killed, won_logged)
        if after['problem']:
            self.c.fail(self, 'store unsound after %s' % ('a kill' if killed else 'a run'), after['problem'])
            return False
        problems = []
        if after['sections'] < before['sections'] + (1 if won_logged else 0):
            problems.append('a win was lost: %d sections, %d before and a win logged' %
                            (after['sections'], before['sections']))
        if after['sections'] > before['sections'] + (1 if phase == 'solve' else 0):
            problems.append('sections jumped from %d to %d' % (before['sections'], after['sections']))
        paid = after['sections'] + (1 if after['easy'] else 0)
        expected = self.c.initial_coins + EASY_REWARD * after['sections'] - EASY_PRICE * paid
        if after['coins'] != expected:
            problems.append('coins %d, expected %d for %d wins and %d paid sections' %
                            (after['coins'], expected, after['sections'], paid))
        if after['flawless'] > after['sections']:
            problems.append('%d flawless of %d sections' % (after['flawless'], after['sections']))
        if problems:
            self.c.fail(self, '; '.join(problems), output[-3000:])
            return False
        return True

    def work(self):
        _, _, output = self.run('collect', COLLECT, ['--scene', 'Game'])
        start = read_store(self.data)
        if start['problem']:
            self.c.fail(self, 'store unsound after the first start', start['problem'])
            return
        with self.c.lock:
            if self.c.initial_coins is None:
                self.c.initial_coins = start['coins']
        if start['coins'] != self.c.initial_coins:
            self.c.fail(self, 'first start gave %d coins, not %d' % (start['coins'], self.c.initial_coins), output)
            return
        while self.c.take_kill_slot():
            if not self.cycle():
                break
        if self.number not in self.c.failed_workers:
            shutil.rmtree(self.dir, ignore_errors=True)


class Campaign:
    def __init__(self, args):
        self.binary = os.path.abspath(args.binary)
        self.kills_wanted = args.kills
        self.seed = args.seed
        self.keep = args.keep
        self.lock = threading.Lock()
        self.initial_coins = None
        self.kills = 0
        self.stats = {}
        self.failures = []
        self.failed_workers = set()
        self.durations = {}

    def take_kill_slot(self):
        # Runs go on until enough of them were killed (some end on their own first).
        with self.lock:
            return self.kills < self.kills_wanted and len(self.failures) < 20

    def count(self, phase, killed, won):
        with self.lock:
            key = (phase, 'killed' if killed else 'finished')
            self.stats[key] = self.stats.get(key, 0) + 1
            if killed:
                self.kills += 1
            if won:
                self.stats[('wins', 'logged')] = self.stats.get(('wins', 'logged'), 0) + 1

    def finished_seconds(self, phase, seconds):
        with self.lock:
            self.durations.setdefault(phase, []).append(seconds)

    def fail(self, worker, what, detail):
        with self.lock:
            self.failures.append((worker.number, what, detail))
            self.failed_workers.add(worker.number)
        if self.keep:
            target = os.path.join(self.keep, 'worker-%d-%d' % (worker.number, len(self.failures)))
            shutil.copytree(worker.dir, target, dirs_exist_ok=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('binary', help='the game, e.g. build/ci/nonogram')
    parser.add_argument('--kills', type=int, default=1000)
    parser.add_argument('--jobs', type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--keep', help='copy the folders of failing workers here')
    args = parser.parse_args()
    # A copy of the game, so that a rebuild during a long campaign cannot reach it.
    bin_dir = tempfile.mkdtemp(prefix='nonogram-kill-campaign-bin-')
    args.binary = shutil.copy2(args.binary, os.path.join(bin_dir, 'nonogram'))
    campaign = Campaign(args)
    workers = [Worker(campaign, n) for n in range(args.jobs)]
    begin = time.monotonic()
    threads = [threading.Thread(target=w.work) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    seconds = time.monotonic() - begin
    shutil.rmtree(bin_dir, ignore_errors=True)
    s = campaign.stats
    print('kill campaign: %d kills in %.0f s with %d jobs (seed %d), %d runs in all' %
          (campaign.kills, seconds, args.jobs, args.seed, sum(w.runs for w in workers)))
    print('  paid starts: %d killed, %d finished' % (s.get(('start', 'killed'), 0), s.get(('start', 'finished'), 0)))
    print('  solves:      %d killed, %d finished; %d wins logged before a kill or the end' %
          (s.get(('solve', 'killed'), 0), s.get(('solve', 'finished'), 0), s.get(('wins', 'logged'), 0)))
    for phase, seconds in sorted(campaign.durations.items()):
        print('  a whole %s run: %.1f s on average, %.1f s at most' % (phase, sum(seconds) / len(seconds), max(seconds)))
    for number, what, detail in campaign.failures[:10]:
        print('FAILED (worker %d): %s\n%s' % (number, what, detail[-1500:]))
    if campaign.failures:
        print('%d failures' % len(campaign.failures))
        return 1
    print('  every store opened, passed integrity_check, kept every logged win, coins matched')
    return 0 if campaign.kills >= args.kills else 1


if __name__ == '__main__':
    sys.exit(main())
