#!/usr/bin/env python3
"""The game beside its peer (sgt-puzzles' Pattern, 15 x 15) in the same X server.

Runs inside an X display (peer_compare.sh starts Xvfb). For each run, in
alternation, it starts one program and measures:
  window_ms    exec to the window being mapped
  frame_ms     exec to the first non-blank content in the window (polled)
  ready_ms     exec to the Game scene's first drawn frame (the menu, or the
               level of --play): its log line seen in the log file (polled)
  rss_mib      resident memory once settled (2 s); for the game also
               own_mib: resident memory outside the Mesa / LLVM libraries'
               files (their anonymous memory counts as the game's, so this
               errs against the game)
  drag_ms      CPU over a 0.8 s drag across the board, and drag2_ms over the
               drag and the 2 s after it
  stop_ms      after the drag, from the game's last drawn frame to its loop
               going to sleep (no more frames run); anim_ms from its last
               input to its last drawn frame (what the drag set moving)
  idle_ms      CPU over 10 s with no input, idle_rss_mib / idle_own_mib
               the memory after it, and for the game idle_frames and
               idle_drawn: frames run and drawn in those 10 s
and prints the medians side by side. Polling costs a few ms of resolution;
CPU is read from the threads' schedstat (nanoseconds), not clock ticks.
The game runs with NONOGRAM_FRAME_REPORT=1, which logs when its loop goes to
sleep. "game intro" is a first start (fresh folder, the intro with its
consent question); "game menu" and "game hard" start a returning player's
folder (consent answered, tutorial skipped, the day's coins collected; made
once per run of this script with the game's headless scripting).
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
MESA = ("libLLVM", "libgallium", "/dri/", "mesa", "libGLX", "libGL.", "libEGL", "libglapi", "libgbm", "libvulkan",
        "libdrm", "libxshmfence", "libz3", "libedit")


def cpu_ms(pid):
    """CPU time of the process in ms, to the nanosecond: the first field of each
    thread's schedstat (time on a CPU), summed. The clock-tick figures of
    /proc/PID/stat are 10 ms steps, as big as the peer's whole drag. A thread
    that ends between two readings takes its time with it (neither program
    starts one during a drag); without schedstat, the ticks."""
    total = 0
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass
        return total / 1e6
    except (FileNotFoundError, PermissionError):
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


FRAMES = re.compile(r"Frames: (\w+) at ([\d.-]+) s; (\d+) run, (\d+) drawn; last input ([\d.-]+) s, last drawn ([\d.-]+) s")


def log_text(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def frame_lines(text):
    return [m.groups() for m in FRAMES.finditer(text)]


def run(cmd, name, board_a=None, board_b=None, env=None, log=None):
    r = {}
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    try:
        win = window_of(p.pid, name, t0 + 10)
        if not win:
            r["failed"] = 1
            return r
        r["window_ms"] = (time.monotonic() - t0) * 1000
        drawn = ready = False
        while time.monotonic() < t0 + 10 and not (drawn and (ready or not log)):
            if not drawn and non_blank(win):
                drawn = True
                r["frame_ms"] = (time.monotonic() - t0) * 1000
            if log and not ready and "Game scene drawn" in log_text(log):
                ready = True
                r["ready_ms"] = (time.monotonic() - t0) * 1000
            time.sleep(0.002)
        time.sleep(max(0, t0 + 2.5 - time.monotonic()))
        r["rss_mib"], r["own_mib"] = memory(p.pid)
        if board_a:
            c0 = cpu_ms(p.pid)
            drag(win, board_a, board_b)
            c1 = cpu_ms(p.pid)
            time.sleep(2)
            c2 = cpu_ms(p.pid)
            r["drag_ms"], r["drag2_ms"] = c1 - c0, c2 - c0
            lines = frame_lines(log_text(log)) if log else []
            if lines and lines[-1][0] == "asleep":
                r["stop_ms"] = (float(lines[-1][1]) - float(lines[-1][5])) * 1000
                r["anim_ms"] = (float(lines[-1][5]) - float(lines[-1][4])) * 1000
        time.sleep(1)
        before = frame_lines(log_text(log)) if log else []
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
    if log:
        after = frame_lines(log_text(log))
        # Frames counted from the loop's last sleep before the quiet 10 s to
        # the line it writes as it ends (the terminate's own frame included).
        if before and after and after[-1][0] == "ended":
            r["idle_frames"] = int(after[-1][2]) - int(before[-1][2])
            r["idle_drawn"] = int(after[-1][3]) - int(before[-1][3])
    return r


# A returning player: consent answered, tutorial skipped, the day's coins
# collected, and a Hard painting begun (a headless start picks the same one
# every time; the window's --play hard goes on with it, so the drag down its
# last column, which is all filled, is the same in every run).
RETURNING = """wait 1
tap @Canvas/Consent/Card/Accept
wait 1.5
tap @Canvas/SkipButton
wait 2
tap 540 640
wait 1.5
quit
"""


def returning_folder(game, where):
    folder = os.path.join(where, "returning")
    script = os.path.join(where, "returning.txt")
    with open(script, "w") as f:
        f.write(RETURNING)
    subprocess.run([game, "--headless", "--data-dir", folder, "--script", script], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(script, "w") as f:
        f.write("wait 1\nquit\n")
    subprocess.run([game, "--headless", "--data-dir", folder, "--script", script, "--play", "hard"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.remove(os.path.join(folder, "nonogram.log"))
    return folder


def main():
    game = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    peer = "/usr/games/sgt-pattern" if os.path.exists("/usr/games/sgt-pattern") else "/usr/games/pattern"
    env = dict(os.environ, NONOGRAM_FRAME_REPORT="1")
    work = tempfile.mkdtemp(prefix="nonogram-peer-")
    returning = returning_folder(game, work)

    def game_run(args, fresh, a=None, b=None):
        def go(d):
            data = os.path.join(d, "data")
            if not fresh:
                shutil.copytree(returning, data)
            return run([game, "--data-dir", data] + args, "Nonogram", a, b, env=env,
                       log=os.path.join(data, "nonogram.log"))
        return go

    # The Hard level's board fills the middle of the game's window: the drag
    # runs down its last column (all filled, so no mistake ends it); the
    # peer's grid fills its window below the clues.
    cases = {
        "game intro": game_run([], True),
        "game menu": game_run([], False),
        "game hard": game_run(["--play", "hard"], False, (0.937, 0.365), (0.937, 0.726)),
        "peer 15x15": lambda d: run([peer, "15x15"], "Pattern", (0.35, 0.7), (0.95, 0.7)),
    }
    results = {k: [] for k in cases}
    try:
        for i in range(runs):
            for k, f in cases.items():
                with tempfile.TemporaryDirectory(prefix="nonogram-peer-") as d:
                    results[k].append(f(d))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    keys = ["window_ms", "frame_ms", "ready_ms", "rss_mib", "own_mib", "drag_ms", "drag2_ms", "stop_ms", "anim_ms",
            "idle_ms", "idle_rss_mib", "idle_own_mib", "idle_frames", "idle_drawn"]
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
