#!/usr/bin/env python3
"""Soak: the seeded monkey plays the game headless, best under the sanitizers.

Runs `nonogram --headless --script S` where S is `monkey SEED COUNT [SECONDS]`
(random taps, button taps, drags, holds, back presses, pauses, waits and scene
loads; see src/app/script_runner.h) on a fresh data folder, samples the
process's resident memory (VmRSS) every few seconds, and checks at the end:

  - the game exited by itself with status 0;
  - no AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report;
  - for runs of two minutes or more: RSS at the end is within 5 % of RSS after
    the first minute (memory stays flat). Both are read on the menu, idle, as
    the game logs them ("monkey memory settled"): the first minute is one timed
    monkey, the rest a second one, each ending so. The RSS sampled from outside
    (whatever screen was showing) is printed beside it. Under AddressSanitizer
    the check reads the live heap instead (RSS there is the sanitizer's).

    # the long form: 30 minutes under ASan/UBSan
    tools/soak.py build/asan/nonogram --minutes 30 --seed 1
    # what grew, by where it was made (under ASan; slower)
    tools/soak.py build/asan/nonogram --minutes 6 --seed 1 --heap-profile
    # the CI form (a fixed number of actions, so every run does the same)
    tools/soak.py build/asan/nonogram --actions 100

Exits 1 when a check failed; the data folder and the game's output are kept
then (their place is printed).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

REPORT = re.compile(r'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer')


def rss_kb(pid):
    try:
        with open('/proc/%d/status' % pid) as f:
            for line in f:
                if line.startswith('VmRSS:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def heap_profiles(text):
    """Each of the sanitizer's memory profiles in the output as {place: (bytes, blocks)}.

    A place is the first four frames of the game or of a library it calls
    (standard library templates left out), so that the same allocation site
    compares across profiles."""
    profiles = []
    for part in text.split('Live Heap Allocations:')[1:]:
        places = {}
        for block in re.split(r'\n(?=\d+ byte\(s\))', part):
            m = re.match(r'(\d+) byte\(s\) \(\d+%\) in (\d+) allocation', block)
            if not m:
                continue
            frames = []
            for line in block.splitlines()[1:]:
                line = line.strip()
                if not line.startswith('#') or '/usr/include/' in line or 'libsanitizer' in line:
                    continue
                frame = re.sub(r'^#\d+ 0x[0-9a-f]+ (in )?', '', line)
                frames.append(re.sub(r'\+0x[0-9a-f]+', '', frame)[:120])
                if len(frames) == 4:
                    break
            key = ' < '.join(frames) or '?'
            size, count = places.get(key, (0, 0))
            places[key] = (size + int(m.group(1)), count + int(m.group(2)))
        profiles.append(places)
    return profiles


def sanitized(binary):
    with open(binary, 'rb') as f:
        return b'__asan_init' in f.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('binary', help='the game, e.g. build/asan/nonogram')
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--minutes', type=float, help='play this long (the actions are a long seeded run)')
    parser.add_argument('--actions', type=int, help='play exactly this many actions')
    parser.add_argument('--size', default='540x960', help='headless screen size (smaller draws faster)')
    parser.add_argument('--sample', type=float, default=5.0, help='seconds between RSS samples')
    parser.add_argument('--keep', action='store_true', help='keep the data folder and the output when the run passed too')
    parser.add_argument('--heap-profile', action='store_true',
                        help='under ASan: the game prints its live blocks by where they were made at each settled '
                             'point, and the soak lists what grew between the first and the last (implies --keep)')
    args = parser.parse_args()
    if (args.minutes is None) == (args.actions is None):
        parser.error('give --minutes or --actions')

    work = tempfile.mkdtemp(prefix='nonogram-soak-')
    script = os.path.join(work, 'monkey.txt')
    with open(script, 'w') as f:
        if args.actions is not None:
            f.write('monkey %d %d\nquit\n' % (args.seed, args.actions))
        else:
            # A timed monkey ends on the menu, idle, and logs what the game
            # holds then ("settled"): one after the first minute, one at the end.
            total = int(args.minutes * 60)
            if total > 60:
                f.write('monkey %d 1000000000 60\n' % args.seed)
                f.write('monkey %d 1000000000 %d\nquit\n' % (args.seed + 1, total - 60))
            else:
                f.write('monkey %d 1000000000 %d\nquit\n' % (args.seed, total))
    env = dict(os.environ)
    if args.heap_profile:
        args.keep = True
        env['NONOGRAM_HEAP_PROFILE'] = '1'
        # The slow unwinder sees through the system libraries (SDL, OpenAL)
        # to the game's own frames.
        env.setdefault('ASAN_OPTIONS', 'detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0:malloc_context_size=40')
    env.setdefault('ASAN_OPTIONS', 'detect_leaks=1:abort_on_error=0')
    env.setdefault('UBSAN_OPTIONS', 'print_stacktrace=1')
    output = os.path.join(work, 'output.txt')
    command = [os.path.abspath(args.binary), '--headless', '--size', args.size, '--data-dir',
               os.path.join(work, 'data'), '--script', script]
    begin = time.monotonic()
    samples = []  # (seconds, kB)
    with open(output, 'wb') as out:
        p = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=env, cwd=work)
        while p.poll() is None:
            kb = rss_kb(p.pid)
            if kb is not None:
                samples.append((time.monotonic() - begin, kb))
            try:
                p.wait(timeout=args.sample)
            except subprocess.TimeoutExpired:
                pass
    seconds = time.monotonic() - begin
    with open(output, 'rb') as f:
        text = f.read().decode('utf-8', 'replace')
    reports = [l for l in text.splitlines() if REPORT.search(l)]
    done = [int(n) for n in re.findall(r'monkey: done after (\d+) actions', text)]
    settled = [(float(m.group(1)), float(m.group(2)), m.group(0))
               for m in re.finditer(r'monkey memory settled: rss ([\d.]+) MB, heap ([\d.]+).*', text)]

    failures = []
    if p.returncode != 0:
        failures.append('the game exited with status %s' % p.returncode)
    if reports:
        failures.append('%d sanitizer report lines' % len(reports))
    if not done:
        failures.append('the monkey never finished')
    print('soak: seed %d, %s actions in %.0f s (%s), status %s, %d sanitizer reports' %
          (args.seed, sum(done) if done else '?', seconds, os.path.basename(args.binary), p.returncode, len(reports)))
    if samples:
        # Every minute's sample (the one nearest), then the last.
        marks, shown = [], set()
        for minute in range(0, int(seconds // 60) + 1):
            nearest = min(samples, key=lambda s: abs(s[0] - minute * 60))
            if nearest not in shown:
                shown.add(nearest)
                marks.append(nearest)
        if samples[-1] not in shown:
            marks.append(samples[-1])
        print('  RSS (MB): ' + ', '.join('%.0f s %.1f' % (t, kb / 1024) for t, kb in marks))
        after_minute = [s for s in samples if s[0] >= 60]
        if seconds >= 120 and after_minute:
            first, last = after_minute[0][1], samples[-1][1]
            print('  sampled RSS at the end %.1f MB, after the first minute %.1f MB: %+.1f %% (whatever was on screen)' %
                  (last / 1024, first / 1024, (last - first) / first * 100))
    # The check: RSS on the idle menu after the first minute and at the end.
    # Under AddressSanitizer RSS is mostly the sanitizer's own (its quarantine
    # of freed blocks, 256 MB by default, and pages it never gives back), so
    # there the check reads what the game holds: the sanitizer allocator's
    # live bytes.
    if len(settled) >= 2:
        (first, first_heap, _), (last, last_heap, _) = settled[0], settled[-1]
        growth = (last - first) / first * 100
        heap_growth = (last_heap - first_heap) / first_heap * 100
        print('  settled RSS at the end %.1f MB, after the first minute %.1f MB: %+.1f %%; heap in use %.1f -> %.1f MB (%+.1f %%)' %
              (last, first, growth, first_heap, last_heap, heap_growth))
        if sanitized(args.binary):
            if heap_growth > 5:
                failures.append('the live heap grew %.1f %% after the first minute' % heap_growth)
        elif growth > 5:
            failures.append('memory grew %.1f %% after the first minute' % growth)
    elif args.minutes is not None and args.minutes >= 2:
        failures.append('no settled memory figures in the output')
    # The game's own account (the monkey logs it every half minute and at the
    # end): which cache holds what.
    memory = [(int(m.group(1)), m.group(2)) for m in re.finditer(r'monkey memory at (\d+) s: (.*)', text)]
    for at, line in memory:
        print('  at %4d s: %s' % (at, line))
    for _, _, line in settled:
        print('  ' + line)
    for line in reports[:20]:
        print('  ' + line)
    if args.heap_profile:
        profiles = heap_profiles(text)
        if len(profiles) >= 2:
            first, last = profiles[0], profiles[-1]
            grew = sorted(set(first) | set(last),
                          key=lambda k: last.get(k, (0, 0))[0] - first.get(k, (0, 0))[0], reverse=True)
            print('  what grew between the first and the last settled point (bytes, blocks):')
            for key in grew[:12]:
                (a, na), (b, nb) = first.get(key, (0, 0)), last.get(key, (0, 0))
                if b <= a:
                    break
                print('    %+10d  %d -> %d blocks  %s' % (b - a, na, nb, key))
        else:
            print('  no heap profiles in the output (the sanitizer build prints them)')
    if failures:
        print('FAILED: ' + '; '.join(failures) + '\n  kept: ' + work)
        print('\n'.join(text.splitlines()[-40:]))
        return 1
    if args.keep:
        print('  kept: ' + work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
