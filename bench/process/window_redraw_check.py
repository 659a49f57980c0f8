#!/usr/bin/env python3
"""Partial redraws in the real window against whole frames.

Runs inside an X display (window_redraw_check.sh starts Xvfb). Starts the
game on a returning player's folder with NONOGRAM_CHECK_PARTIAL_FRAMES=1, in
which every partial frame is drawn again whole and compared (a difference is
logged), and plays it with seeded random clicks, drags, Escape and window
resizes through xdotool. Once with the renderer the game picks (on Mesa's
llvmpipe: SDL's software renderer into the window) and once with OpenGL
asked for by name (the GPU path with its screen layer). Prints, per renderer,
the partial frames checked and those that differed; exits 1 on a difference.
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import time
import shutil

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_compare as pc  # noqa: E402

CHECKED = re.compile(r"Partial frames checked: (\d+), differing: (\d+) \(of (\d+) drawn")


def play(game, folder, env, seed, actions):
    log = os.path.join(folder, "nonogram.log")
    t0 = time.monotonic()
    p = subprocess.Popen([game, "--data-dir", folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    try:
        win = pc.window_of(p.pid, "Nonogram", t0 + 10)
        if not win:
            return None
        while time.monotonic() < t0 + 10 and "Game scene drawn" not in pc.log_text(log):
            time.sleep(0.05)
        rng = random.Random(seed)
        sizes = [(540, 960), (500, 900), (600, 1000), (540, 960)]
        for i in range(actions):
            x, y, w, h = pc.geometry(win)
            kind = rng.random()
            if kind < 0.55:
                subprocess.run(["xdotool", "mousemove", str(x + int(rng.random() * w)), str(y + int(rng.random() * h)),
                                "click", "1"])
            elif kind < 0.75:
                pc.drag(win, (rng.random(), rng.random()), (rng.random(), rng.random()), seconds=0.4, steps=8)
            elif kind < 0.85:
                subprocess.run(["xdotool", "key", "--window", win, "Escape"])
            else:
                sw, sh = sizes[i % len(sizes)]
                subprocess.run(["xdotool", "windowsize", win, str(sw), str(sh)])
            time.sleep(rng.uniform(0.1, 0.6))
            if p.poll() is not None:
                break
    finally:
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
    text = pc.log_text(log)
    m = CHECKED.search(text)
    first = [line for line in text.splitlines() if "Partial frame differs" in line][:3]
    return (int(m.group(1)), int(m.group(2)), int(m.group(3))) if m else (0, 0, 0), first, p.returncode


def main():
    game = os.path.realpath(sys.argv[1])
    actions = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    work = tempfile.mkdtemp(prefix="nonogram-redraw-")
    bad = False
    try:
        returning = pc.returning_folder(game, work)
        for name, extra in (("default", {}), ("opengl", {"SDL_RENDER_DRIVER": "opengl"})):
            folder = os.path.join(work, name)
            shutil.copytree(returning, folder)
            env = dict(os.environ, NONOGRAM_CHECK_PARTIAL_FRAMES="1", **extra)
            result = play(game, folder, env, seed, actions)
            if result is None:
                print(f"{name}: no window")
                bad = True
                continue
            (checked, differing, drawn), first, status = result
            text = pc.log_text(os.path.join(folder, "nonogram.log"))
            renderer = re.search(r"renderer (\w+)", text)
            scenes = re.findall(r"Loading scene (\w+)", text)
            print(f"{name} ({renderer.group(1) if renderer else '?'}): {checked} partial frames checked, "
                  f"{differing} differing, {drawn} drawn; scenes {' '.join(scenes)}; exit {status}")
            for line in first:
                print("   ", line)
            bad = bad or differing > 0 or checked == 0
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
