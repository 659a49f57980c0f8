#!/usr/bin/env python3
"""Makes the shipped events pack (assets/RemoteAssets/NonogramEventsPack) from
the shipped paintings: every event level is a whole painting turned into a
10 x 10 puzzle that line logic alone solves (level_generator event, the same
cut-paper rules and line-solver check as the paintings), its full-resolution
picture the painting itself. Covers and icons are paintings and their icons.

Only run when the events change; the build and the tests never need it.

    python3 tools/content/make_events.py [--generator PATH]

The format of the pack is described in src/events/PACK_FORMAT.md.
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELS = os.path.join(ROOT, "assets", "Levels")
OUT = os.path.join(ROOT, "assets", "RemoteAssets", "NonogramEventsPack")
GRID = 10
STAGES = (4, 9, 16)

# id, name id, start, end, subjects that suit it (tried first, in order).
EVENTS = [
    (101, "event-winter", "2026-12-01 00:00", "2027-01-06 00:00",
     ["wrapped gift", "penguin", "hot beverage", "birthday cake", "teacup", "shortcake", "cupcake", "moon cake",
      "full moon face", "owl", "fox", "deer", "wolf", "house", "hut", "castle", "crown", "halo", "glass of milk",
      "pie", "pancakes", "doughnut", "teddy bear", "steaming bowl", "bento box", "dumpling", "alarm clock",
      "japanese castle", "fortune cookie", "cooking", "lollipop", "locomotive"]),
    (102, "event-sea", "2026-07-01 00:00", "2026-08-31 00:00",
     ["ship", "crab", "lobster", "squid", "desert island", "tropical drink", "fish cake", "shaved ice", "ice cream",
      "coconut", "cup with straw", "bubble tea", "bucket", "volcano", "frog", "smiling face with sunglasses",
      "ferris wheel", "camera", "sandwich", "taco", "french fries", "hamburger", "popcorn", "beer mug", "soccer ball",
      "basketball", "running shirt", "tram car", "bus", "flying saucer", "moai", "scroll"]),
    (103, "event-spring", "2027-03-01 00:00", "2027-04-30 00:00",
     ["potted plant", "bouquet", "butterfly", "strawberry", "peach", "blueberries", "kiwi fruit", "avocado",
      "green salad", "rabbit face", "baby chick", "bird", "heart with ribbon", "heart eyes", "hedgehog", "raccoon",
      "koala", "panda", "monkey face", "pig face", "boar", "mouse face", "cat face", "lion", "bat", "dragon",
      "kimono", "japanese dolls", "artist palette", "open book", "postbox", "post office"]),
]


def find_generator(given):
    if given:
        return given
    found = sorted(glob.glob(os.path.join(ROOT, "build", "*", "tools", "level_generator")), key=os.path.getmtime)
    if not found:
        sys.exit("no level_generator built: cmake --build <build dir> --target level_generator")
    return found[-1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--generator")
    args = parser.parse_args()
    generator = find_generator(args.generator)
    manifest = json.load(open(os.path.join(HERE, "manifest.json"), encoding="utf-8"))
    by_subject = {}
    order = []
    for level in manifest["levels"]:
        by_subject.setdefault(level["subject"], level["name"])
        order.append(level["name"])
    used = set()

    def take(preferred):
        for subject in preferred:
            name = by_subject.get(subject)
            if name and name not in used:
                used.add(name)
                yield name
        for name in order:
            if name not in used:
                used.add(name)
                yield name

    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    os.makedirs(OUT)
    pack = {"format": 1, "events": []}
    report = []
    for event_id, name, start, end, subjects in EVENTS:
        folder = name.replace("event-", "")
        paintings = take(subjects)
        covers = [next(paintings) for _ in STAGES]
        os.makedirs(os.path.join(OUT, folder))
        shutil.copy(os.path.join(LEVELS, covers[0], "icon.png"), os.path.join(OUT, folder, "icon.png"))
        event = {"eventId": event_id, "eventName": name, "startDate": start, "endDate": end,
                 "price": 1500, "hintsRewards": 3, "coinsRewards": 1500,
                 "eventIcon": folder + "/icon.png", "eventStages": []}
        for s, count in enumerate(STAGES):
            stage_dir = "%s/stage%d" % (folder, s + 1)
            os.makedirs(os.path.join(OUT, stage_dir))
            shutil.copy(os.path.join(LEVELS, covers[s], "highRes.png"), os.path.join(OUT, stage_dir, "cover.png"))
            stage = {"coverImage": stage_dir + "/cover.png", "levels": []}
            while len(stage["levels"]) < count:
                painting = next(paintings)
                key = "%s/level%02d" % (stage_dir, len(stage["levels"]) + 1)
                done = subprocess.run([generator, "event", "--in", os.path.join(LEVELS, painting, "highRes.png"),
                                       "--grid", str(GRID), "--lowres", os.path.join(OUT, key + ".png")],
                                      capture_output=True, text=True)
                if done.returncode == 3:
                    continue  # not a fair puzzle at this size: the next painting
                done.check_returncode()
                shutil.copy(os.path.join(LEVELS, painting, "highRes.png"), os.path.join(OUT, key + "-highres.png"))
                stage["levels"].append({"level": key + ".png", "highRes": key + "-highres.png"})
                report.append(dict(json.loads(done.stdout), key=key, painting=painting))
            event["eventStages"].append(stage)
        pack["events"].append(event)
    with open(os.path.join(OUT, "NonogramEventsPack.json"), "w", encoding="utf-8") as f:
        json.dump(pack, f, indent=1)
        f.write("\n")
    with open(os.path.join(HERE, "events_manifest.json"), "w", encoding="utf-8") as f:
        json.dump({"about": "Generated by tools/content/make_events.py; one entry per event level.",
                   "levels": report}, f, indent=0)
        f.write("\n")
    print("%d event levels in %s" % (len(report), OUT))


if __name__ == "__main__":
    main()
