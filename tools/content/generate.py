#!/usr/bin/env python3
"""Regenerates the level pictures in assets/Levels from open emoji art.

Only run when the content changes; the build and the tests never need it.

    python3 tools/content/generate.py [candidates|ship|all] [--generator PATH] [--jobs N]

  candidates  render every candidate of candidates.txt at both grid sizes and
              margins, build its level picture, write candidate contact sheets
              (build/content/candidates-*.png, index in candidates-*.txt)
  ship        pick and order the paintings, write assets/Levels, the manifest
              (tools/content/manifest.json) and contact sheets of what ships
              (build/content/ship-*.png)
  all         both (the default)

Needs: the art (npm install in tools/content, which puts @twemoji/svg in
tools/content/node_modules, ignored by git), rsvg-convert (librsvg2-bin),
pngquant (optional, shrinks highRes and icon losslessly enough for flat art;
never used on lowRes), and a built level_generator (any build folder).
"""
import argparse
import concurrent.futures as futures
import glob
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(HERE, "node_modules", "@twemoji", "svg")
WORK = os.path.join(ROOT, "build", "content")
LEVELS = os.path.join(ROOT, "assets", "Levels")
MANIFEST = os.path.join(HERE, "manifest.json")

PAPER = "#F7F3EC"
CELL_PIXELS = 16          # analysis render: pixels per cell
HIGH_RES = 512
ICON = 64
LEVELS_COUNT = 42         # paintings per difficulty
GRIDS = {20: (0, 1), 30: (0, 1, 2)}   # grid size -> margins (cells) tried
MAX_FLIPS = {20: 4, 30: 6}
TUTORIAL_ART = "1f344"    # mushroom


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def find_generator(given):
    if given:
        return given
    found = sorted(glob.glob(os.path.join(ROOT, "build", "*", "tools", "level_generator")), key=os.path.getmtime)
    if not found:
        sys.exit("no level_generator built: cmake --build <build dir> --target level_generator")
    return found[-1]


def read_candidates():
    out = []
    for line in open(os.path.join(HERE, "candidates.txt"), encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        code, name = line.split(" ", 1)
        out.append((code, name))
    return out


def read_curation():
    """curation.txt: 'reject CODE [GRID]  # why' and 'hard CODE' / 'small CODE'."""
    rejects, force = {}, {}
    path = os.path.join(HERE, "curation.txt")
    if not os.path.exists(path):
        return rejects, force
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split()
        if parts[0] == "reject":
            grids = [int(g) for g in parts[2:]] or list(GRIDS)
            for g in grids:
                rejects.setdefault(parts[1], set()).add(g)
        elif parts[0] in ("hard", "small"):
            force[parts[1]] = parts[0]
    return rejects, force


def render(svg, out, page, margin_px, background=None):
    size = page - 2 * margin_px
    cmd = ["rsvg-convert", "-w", str(size), "-h", str(size), "--page-width", str(page), "--page-height", str(page),
           "--left", str(margin_px), "--top", str(margin_px)]
    if background:
        cmd += ["-b", background]
    run(cmd + [svg, "-o", out])


def build_candidate(generator, code, grid, margin):
    folder = os.path.join(WORK, "candidates", "%s-%d-%d" % (code, grid, margin))
    os.makedirs(folder, exist_ok=True)
    svg = os.path.join(ART, code + ".svg")
    page = grid * CELL_PIXELS
    render(svg, os.path.join(folder, "render.png"), page, margin * CELL_PIXELS)
    run([generator, "build", "--render", os.path.join(folder, "render.png"), "--grid", str(grid),
         "--lowres", os.path.join(folder, "lowRes.png"), "--report", os.path.join(folder, "report.json"),
         "--max-flips", str(MAX_FLIPS[grid])])
    report = json.load(open(os.path.join(folder, "report.json")))
    report.update(code=code, grid=grid, margin=margin, folder=folder)
    if report["passed"]:
        high = os.path.join(folder, "preview.png")
        render(svg, high, 256, round(margin * 256 / grid), PAPER)
    return report


def score(report):
    """Lower is better: few flipped cells, little speckle, fill near half, and
    some cut lines inside the figure (a bare silhouette is a dull puzzle)."""
    s = report["sections"]
    flips = sum(x["flips"] for x in s)
    noise = sum(max(0.0, x["noise"] - 0.06) for x in s)
    fill = sum(x["fill"] for x in s) / 4
    return 3 * flips + 20 * noise + 10 * abs(fill - 0.5) - 10 * min(inner(report), 0.3)


def inner(report):
    """Share of the figure's cells left empty: its cut lines and holes."""
    fill = sum(x["fill"] for x in report["sections"]) / 4
    return max(0.0, 1 - fill / report["figure"]) if report["figure"] > 0 else 0.0


def difficulty(report):
    return sum(x["depth"] for x in report["sections"]) / 4


def sheet(generator, entries, out, cols=6, tile=120):
    listing = out[:-4] + ".list"
    with open(listing, "w") as f:
        for low, high in entries:
            f.write("%s\t%s\n" % (low, high))
    run([generator, "sheet", "--list", listing, "--out", out, "--cols", str(cols), "--tile", str(tile)])


def candidates_stage(generator, jobs):
    shutil.rmtree(os.path.join(WORK, "candidates"), ignore_errors=True)
    todo = [(code, grid, margin) for code, _ in read_candidates() for grid, margins in GRIDS.items()
            for margin in margins]
    reports = []
    with futures.ThreadPoolExecutor(jobs) as pool:
        for r in pool.map(lambda t: build_candidate(generator, *t), todo):
            reports.append(r)
    best = {}
    for r in reports:
        if not r["passed"]:
            continue
        key = (r["code"], r["grid"])
        if key not in best or score(r) < score(best[key]):
            best[key] = r
    json.dump({"all": reports, "best": {"%s-%d" % k: v for k, v in best.items()}},
              open(os.path.join(WORK, "candidates.json"), "w"), indent=1)
    names = dict(read_candidates())
    for grid in GRIDS:
        chosen = sorted((v for (c, g), v in best.items() if g == grid), key=lambda r: r["code"])
        for page in range(0, len(chosen), 48):
            part = chosen[page:page + 48]
            base = os.path.join(WORK, "candidates-%d-%d" % (grid, page // 48))
            sheet(generator, [(os.path.join(r["folder"], "lowRes.png"), os.path.join(r["folder"], "preview.png"))
                              for r in part], base + ".png")
            with open(base + ".txt", "w") as f:
                for i, r in enumerate(part):
                    f.write("%2d r%d c%d %s %s margin %d score %.1f depth %.1f\n" % (
                        i, i // 6, i % 6, r["code"], names[r["code"]], r["margin"], score(r), difficulty(r)))
    passed = {g: sum(1 for (c, gg) in best if gg == g) for g in GRIDS}
    print("candidates: %d, passing at 20: %d, at 30: %d" % (len(read_candidates()), passed[20], passed[30]))


def quantize(path):
    if shutil.which("pngquant"):
        subprocess.run(["pngquant", "--quality", "80-98", "--speed", "1", "--strip", "-f", "-o", path, path],
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def pack(generator, name, code, grid, margin, low_source):
    folder = os.path.join(LEVELS, name)
    os.makedirs(folder, exist_ok=True)
    svg = os.path.join(ART, code + ".svg")
    shutil.copyfile(low_source, os.path.join(folder, "lowRes.png"))  # never re-encoded
    high = os.path.join(folder, "highRes.png")
    render(svg, high, HIGH_RES, round(margin * HIGH_RES / grid), PAPER)
    quantize(high)
    icon = os.path.join(folder, "icon.png")
    render(svg, icon, ICON, 2)
    quantize(icon)
    run([generator, "background", "--in", high, "--out", os.path.join(folder, "background.png")])
    descriptor = {"type": "LevelImagesReference"}
    for field in ("lowRes", "highRes", "icon", "background"):
        descriptor[field] = "Levels/%s/%s" % (name, field)
    with open(os.path.join(LEVELS, name + ".json"), "w") as f:
        json.dump(descriptor, f, indent=1)
        f.write("\n")
    return folder


def write_manifest(manifest):
    """One line per level, so a regeneration diffs level by level."""
    with open(MANIFEST, "w") as f:
        f.write("{\n")
        for key in ("about", "art", "rules", "tutorial"):
            f.write(" %s: %s,\n" % (json.dumps(key), json.dumps(manifest[key], separators=(",", ":"))))
        f.write(' "levels": [\n')
        lines = [json.dumps(l, separators=(",", ":")) for l in manifest["levels"]]
        f.write(",\n".join("  " + l for l in lines))
        f.write("\n ]\n}\n")


def ship_stage(generator, jobs):
    data = json.load(open(os.path.join(WORK, "candidates.json")))
    best = data["best"]
    names = dict(read_candidates())
    rejects, force = read_curation()
    ok = lambda code, grid: ("%s-%d" % (code, grid)) in best and grid not in rejects.get(code, ())
    codes = [c for c, _ in read_candidates()]

    # Hard: the most detailed art that works at 30 x 30; the rest compete for 20 x 20.
    hard_pool = [c for c in codes if ok(c, 30) and force.get(c) != "small"]
    hard_pool.sort(key=lambda c: (force.get(c) != "hard", -best["%s-30" % c]["regions"], score(best["%s-30" % c])))
    hard = hard_pool[:LEVELS_COUNT]
    small_pool = [c for c in codes if c not in hard and ok(c, 20) and force.get(c) != "hard"]
    small_pool.sort(key=lambda c: (force.get(c) != "small", score(best["%s-20" % c])))
    small = small_pool[:2 * LEVELS_COUNT]
    if len(hard) < LEVELS_COUNT or len(small) < 2 * LEVELS_COUNT:
        sys.exit("not enough paintings: %d hard, %d small" % (len(hard), len(small)))
    # Medium gets the 10 x 10 sections that need more rounds of deduction.
    small.sort(key=lambda c: difficulty(best["%s-20" % c]))
    tiers = {"Easy": small[:LEVELS_COUNT], "Medium": small[LEVELS_COUNT:], "Hard": hard}

    for path in glob.glob(os.path.join(LEVELS, "*_lvl*")):
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    manifest = {
        "about": "Generated by tools/content/generate.py; one entry per shipped level picture.",
        "art": "Twemoji (@twemoji/svg 15.0.0), CC-BY 4.0; see assets/Levels/ATTRIBUTION",
        "rules": "cut-paper rules of tools/content/paper_cut.cpp, first that passes per section",
        "levels": [],
    }
    jobs_list = []
    for tier, chosen in tiers.items():
        grid = 30 if tier == "Hard" else 20
        chosen = sorted(chosen, key=lambda c: difficulty(best["%s-%d" % (c, grid)]))
        for index, code in enumerate(chosen):
            r = best["%s-%d" % (code, grid)]
            name = "%s_lvl%03d" % (tier, index + 1)
            jobs_list.append((name, code, grid, r))
    with futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(lambda j: pack(generator, j[0], j[1], j[2], j[3]["margin"],
                                     os.path.join(j[3]["folder"], "lowRes.png")), jobs_list))
    for name, code, grid, r in jobs_list:
        folder = os.path.join(LEVELS, name)
        manifest["levels"].append({
            "name": name, "source": code + ".svg", "subject": names[code], "grid": grid, "margin": r["margin"],
            "colourHash": r["colourHash"],
            "sections": [{k: round(s[k], 3) if isinstance(s[k], float) else s[k]
                          for k in ("section", "rule", "fill", "depth", "flips", "noise")} for s in r["sections"]],
            "bytes": sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder)),
        })

    # The tutorial: one 5 x 5 picture whose solution the tutorial stages fix.
    tut = os.path.join(WORK, "tutorial")
    os.makedirs(tut, exist_ok=True)
    render(os.path.join(ART, TUTORIAL_ART + ".svg"), os.path.join(tut, "render.png"), 5 * 80, 0)
    colour_hash = subprocess.run([generator, "tutorial", "--render", os.path.join(tut, "render.png"),
                                  "--lowres", os.path.join(tut, "lowRes.png")], check=True,
                                 capture_output=True, text=True).stdout.strip()
    folder = pack(generator, "Onboarding", TUTORIAL_ART, 20, 1, os.path.join(tut, "lowRes.png"))
    manifest["tutorial"] = {"name": "Onboarding", "source": TUTORIAL_ART + ".svg", "subject": "mushroom",
                            "grid": 5, "colourHash": colour_hash,
                            "bytes": sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder))}
    write_manifest(manifest)

    with open(os.path.join(WORK, "ship.txt"), "w") as f:
        for tier in tiers:
            entries = [(os.path.join(LEVELS, l["name"], "lowRes.png"), os.path.join(LEVELS, l["name"], "highRes.png"))
                       for l in manifest["levels"] if l["name"].startswith(tier)]
            sheet(generator, entries, os.path.join(WORK, "ship-%s.png" % tier))
            for half in (0, 1):
                sheet(generator, entries[21 * half:21 * half + 21], os.path.join(WORK, "ship-%s-%d.png" % (tier, half)),
                      cols=3, tile=150)
            for l in manifest["levels"]:
                if l["name"].startswith(tier):
                    i = int(l["name"][-3:]) - 1
                    f.write("%s sheet %d r%d c%d %s %s depth %s rules %s\n" % (
                        l["name"], i // 21, (i % 21) // 3, i % 3, l["source"], l["subject"],
                        [s["depth"] for s in l["sections"]], [s["rule"] for s in l["sections"]]))
    rejected = sum(1 for c in codes if c not in hard and c not in small)
    print("shipped %d paintings (+ tutorial); %d of %d candidates not used" % (
        len(jobs_list), rejected, len(codes)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("stage", nargs="?", default="all", choices=["candidates", "ship", "all"])
    parser.add_argument("--generator")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    if not os.path.isdir(ART):
        sys.exit("art not installed: (cd tools/content && npm install)")
    generator = find_generator(args.generator)
    os.makedirs(WORK, exist_ok=True)
    start = time.time()
    if args.stage in ("candidates", "all"):
        candidates_stage(generator, args.jobs)
    if args.stage in ("ship", "all"):
        ship_stage(generator, args.jobs)
    print("took %.1f s" % (time.time() - start))


if __name__ == "__main__":
    main()
