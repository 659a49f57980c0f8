#!/usr/bin/env python3
"""The game beside its peer (sgt-puzzles' Pattern, 15 x 15) in the same X server.

Runs inside an X display (peer_compare.sh starts Xvfb). For each run, in
alternation, it starts one program and measures:
  window_ms    exec to the window being mapped
  frame_ms     exec to the first non-blank content in the window (polled)
  rss_mib      resident memory once settled (2 s); for the game also
               own_mib: resident memory outside the Mesa / LLVM libraries'
               files (their anonymous memory counts as the game's, so this
               errs against the game)
  drag_ms      CPU over a 0.8 s drag across the board, and drag2_ms over the
               drag and the 2 s after it
  idle_ms      CPU over 10 s with no input, and idle_rss_mib / idle_own_mib
               the memory after it
and prints the medians side by side. Polling costs a few ms of resolution.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
MESA = ("libLLVM", "libgallium", "/dri/", "mesa", "libGLX", "libGL.", "libEGL", "libglapi", "libgbm", "libvulkan",
        "libdrm", "libxshmfence", "libz3", "libedit")


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / TICK


def memory(pid):
    total = mesa = 0
    name = ""
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if "-" in parts[0] and len(parts) >= 5 and not parts[0].endswith(":"):
                name = parts[5] if len(parts) > 5 else ""
            elif parts[0] == "Rss:":
                kb = int(parts[1])
                total += kb
                if any(m in name for m in MESA):
                    mesa += kb
    return total / 1024.0, (total - mesa) / 1024.0


def window_of(pid, name, deadline):
    while time.monotonic() < deadline:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
        ids = out.stdout.split()
        if ids:
            return ids[-1]
        if subprocess.run(["kill", "-0", str(pid)], capture_output=True).returncode != 0:
            return None
        time.sleep(0.003)
    return None


def non_blank(win):
    """True when the window shows more than one colour (xwd, 24-bit Z pixmap)."""
    out = subprocess.run(["xwd", "-id", win, "-silent"], capture_output=True)
    data = out.stdout
    if len(data) < 104:
        return False
    header = int.from_bytes(data[0:4], "big")
    ncolors = int.from_bytes(data[76:80], "big")
    pixels = data[header + ncolors * 12:]
    if len(pixels) < 8:
        return False
    first = pixels[0:4]
    # A few thousand samples over the window are plenty to tell blank from drawn.
    step = max(4, (len(pixels) // 4 // 4000) * 4)
    return any(pixels[i:i + 3] != first[0:3] for i in range(0, len(pixels) - 4, step))


def geometry(win):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win], capture_output=True, text=True).stdout
    g = dict(line.split("=", 1) for line in out.split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def drag(win, a, b, seconds=0.8, steps=24):
    x, y, w, h = geometry(win)
    ax, ay = x + int(a[0] * w), y + int(a[1] * h)
    bx, by = x + int(b[0] * w), y + int(b[1] * h)
    subprocess.run(["xdotool", "mousemove", str(ax), str(ay), "mousedown", "1"])
    for i in range(1, steps + 1):
        t = i / steps
        subprocess.run(["xdotool", "mousemove", str(int(ax + (bx - ax) * t)), str(int(ay + (by - ay) * t))])
        time.sleep(seconds / steps)
    subprocess.run(["xdotool", "mouseup", "1"])


def run(cmd, name, board_a, board_b, env=None):
    r = {}
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    try:
        win = window_of(p.pid, name, t0 + 10)
        if not win:
            r["failed"] = 1
            return r
        r["window_ms"] = (time.monotonic() - t0) * 1000
        while time.monotonic() < t0 + 10 and not non_blank(win):
            time.sleep(0.002)
        r["frame_ms"] = (time.monotonic() - t0) * 1000
        time.sleep(max(0, t0 + 2.5 - time.monotonic()))
        r["rss_mib"], r["own_mib"] = memory(p.pid)
        c0 = cpu_ms(p.pid)
        drag(win, board_a, board_b)
        c1 = cpu_ms(p.pid)
        time.sleep(2)
        c2 = cpu_ms(p.pid)
        r["drag_ms"], r["drag2_ms"] = c1 - c0, c2 - c0
        time.sleep(1)
        c3 = cpu_ms(p.pid)
        time.sleep(10)
        r["idle_ms"] = cpu_ms(p.pid) - c3
        r["idle_rss_mib"], r["idle_own_mib"] = memory(p.pid)
    finally:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return r


def main():
    game = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    peer = "/usr/games/sgt-pattern" if os.path.exists("/usr/games/sgt-pattern") else "/usr/games/pattern"
    # The board of a Hard level sits in the middle of the game's window; the
    # peer's grid fills its window below the clues.
    cases = {
        "game intro": lambda d: run([game, "--data-dir", d], "Nonogram", (0.3, 0.62), (0.7, 0.62)),
        "game menu": lambda d: run([game, "--data-dir", d, "--scene", "Game"], "Nonogram", (0.3, 0.62), (0.7, 0.62)),
        "game hard": lambda d: run([game, "--data-dir", d, "--play", "hard"], "Nonogram", (0.22, 0.62), (0.85, 0.62)),
        "peer 15x15": lambda d: run([peer, "15x15"], "Pattern", (0.35, 0.7), (0.95, 0.7)),
    }
    results = {k: [] for k in cases}
    for i in range(runs):
        for k, f in cases.items():
            with tempfile.TemporaryDirectory(prefix="nonogram-peer-") as d:
                results[k].append(f(d))
    keys = ["window_ms", "frame_ms", "rss_mib", "own_mib", "drag_ms", "drag2_ms", "idle_ms", "idle_rss_mib",
            "idle_own_mib"]
    print(f"{'figure':13}" + "".join(f"{k:>14}" for k in cases))
    for key in keys:
        row = f"{key:13}"
        for k in cases:
            vals = [r[key] for r in results[k] if key in r]
            row += f"{statistics.median(vals):14.1f}" if vals else f"{'-':>14}"
        print(row)
    failed = {k: sum(1 for r in v if r.get("failed")) for k, v in results.items()}
    print("failed starts:", failed)


if __name__ == "__main__":
    main()
